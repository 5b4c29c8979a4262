// Command-line options from one table per program: the parts that do not
// depend on the program's options record.
#include "platform/option_table.h"

#include <algorithm>
#include <cstdio>

OptionStep NeedsValue(std::string_view name, std::string& error) {
    error = std::string(name) + " needs a value (see --help)";
    return OptionStep::Refused;
}

std::string OptionHelpLines(const char* names, int indent, int column, const char* help) {
    std::string text(static_cast<std::size_t>(indent), ' ');
    text += names;
    // At least one space between the names and the help.
    text.resize(std::max(text.size() + 1, static_cast<std::size_t>(column)), ' ');
    for (const char* line = help; *line;) {
        const char* end = line;
        while (*end && *end != '\n')
            end++;
        if (line != help) text.append(static_cast<std::size_t>(column), ' ');
        text.append(line, end);
        text += '\n';
        line = *end ? end + 1 : end;
    }
    return text;
}
