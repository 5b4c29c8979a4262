/*
 * Tests the host's versions of the Exec services: linked lists, word copying, message ports,
 * libraries and the timer device. The list tests attach labels to nodes and read them back in both
 * directions, so a broken link in either direction shows up as a wrong string. The port and device
 * tests follow the order the calls need: create a port, create a request on it, open, use, close,
 * then delete the request before its port. Several tests compare the counts of live ports or open
 * libraries before and after to catch leaks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "amiga/exec.h"
#include "amiga/test_hooks.h"
#include "amiga/timer.h"
#include "platform/clock.h"

namespace {

// The node has to stay the first member: the list hands back Node pointers, and the label helpers
// cast them straight to Named.
struct Named {
    Node node;
    std::string label;
};

// Joins the labels from head to tail. The walk ends at the tail sentinel, which overlaps the list
// header and is recognised by its null ln_Succ; it has no label, so the test comes before the
// cast. An empty list gives an empty string.
std::string Labels(List& list) {
    std::string out;
    for (Node* n = list.lh_Head; n->ln_Succ; n = n->ln_Succ) {
        out += reinterpret_cast<Named*>(n)->label;
    }
    return out;
}

// Follows the ln_Pred links from the last node and stops at the head sentinel, whose ln_Pred is
// null. Comparing this with Labels proves that both link directions agree.
std::string LabelsBackwards(List& list) {
    std::string out;
    for (Node* n = list.lh_TailPred; n->ln_Pred; n = n->ln_Pred) {
        out += reinterpret_cast<Named*>(n)->label;
    }
    return out;
}

TEST(ExecLists, NewListIsEmptyWithSentinelsLinked) {
    List list;
    NewList(&list);
    // In an empty list the header's own fields act as the two sentinel nodes, so the head points
    // at lh_Tail and lh_TailPred points at lh_Head. The shared null in lh_Tail ends walks in both
    // directions.
    EXPECT_EQ(list.lh_Head, reinterpret_cast<Node*>(&list.lh_Tail));
    EXPECT_EQ(list.lh_Tail, nullptr);
    EXPECT_EQ(list.lh_TailPred, reinterpret_cast<Node*>(&list.lh_Head));
    EXPECT_EQ(RemHead(&list), nullptr);
    EXPECT_EQ(Labels(list), "");
}

TEST(ExecLists, EnqueueSortsByDescendingPriorityFirstComeFirstAmongEquals) {
    struct Case {
        std::vector<std::pair<char, int>> inserts; // label, priority
        std::string expected;
    };
    // In the last case f (127) leads, b and d (both 5) keep their insertion order, then come a and
    // c (both 0), e (-3) and g (-128). The priorities are signed, so 127 and -128 are the two
    // extremes.
    const Case cases[] = {
        {{{'a', 0}, {'b', 0}, {'c', 0}}, "abc"},
        {{{'a', 1}, {'b', 2}, {'c', 3}}, "cba"},
        {{{'a', 3}, {'b', 2}, {'c', 1}}, "abc"},
        {{{'a', 0}, {'b', 5}, {'c', 0}, {'d', 5}, {'e', -3}, {'f', 127}, {'g', -128}}, "fbdaceg"},
    };
    for (const Case& c : cases) {
        List list;
        NewList(&list);
        // The vector gets its full size up front, because growing it later would move nodes whose
        // addresses the list already holds.
        std::vector<Named> nodes(c.inserts.size());
        for (std::size_t i = 0; i < c.inserts.size(); i++) {
            nodes[i].label = std::string(1, c.inserts[i].first);
            nodes[i].node.ln_Pri = static_cast<BYTE>(c.inserts[i].second);
            Enqueue(&list, &nodes[i].node);
        }
        std::string backwards(c.expected.rbegin(), c.expected.rend());
        EXPECT_EQ(Labels(list), c.expected);
        EXPECT_EQ(LabelsBackwards(list), backwards);
    }
}

TEST(ExecLists, AddTailAppendsRemHeadTakesTheFirstAndRemoveUnlinks) {
    List list;
    NewList(&list);
    Named a{{}, "a"}, b{{}, "b"}, c{{}, "c"};
    AddTail(&list, &a.node);
    AddTail(&list, &b.node);
    AddTail(&list, &c.node);
    EXPECT_EQ(Labels(list), "abc");
    // Remove is given no list: it joins the neighbours through the node's own links, so the node
    // must be in a list at this point.
    Remove(&b.node);
    EXPECT_EQ(Labels(list), "ac");
    EXPECT_EQ(LabelsBackwards(list), "ca");
    EXPECT_EQ(RemHead(&list), &a.node);
    EXPECT_EQ(RemHead(&list), &c.node);
    EXPECT_EQ(RemHead(&list), nullptr);
    EXPECT_EQ(list.lh_TailPred, reinterpret_cast<Node*>(&list.lh_Head))
        << "an emptied list is empty again";
    // A removed node may be queued again, and the emptied list accepts it without another NewList.
    AddTail(&list, &b.node);
    EXPECT_EQ(Labels(list), "b");
}

TEST(ExecCopy, CopyMemQuickCopiesWholeWordsOnly) {
    alignas(4) UBYTE source[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    alignas(4) UBYTE dest[12] = {};
    // 10 with its two low bits cleared is 8, so bytes 8 and 9 must keep their zeros. Both arrays
    // are aligned to 4 because the copy works in longwords.
    CopyMemQuick(source, dest, 10); // the two low bits of the size are ignored
    for (int i = 0; i < 8; i++)
        EXPECT_EQ(dest[i], source[i]) << "byte " << i;
    EXPECT_EQ(dest[8], 0);
    EXPECT_EQ(dest[9], 0);
}

TEST(ExecPorts, MessagesComeOutOldestFirstAndReplyReachesTheReplyPort) {
    // The count is taken as a baseline, so ports left alive elsewhere do not disturb the leak
    // check at the end.
    long ports = HostHook_LivePorts();
    MsgPort* port = CreateMsgPort();
    MsgPort* reply = CreateMsgPort();
    ASSERT_NE(port, nullptr);
    ASSERT_NE(reply, nullptr);
    EXPECT_NE(port->mp_SigBit, reply->mp_SigBit) << "each port has its own signal bit";
    EXPECT_EQ(GetMsg(port), nullptr);
    Message first{}, second{};
    first.mn_ReplyPort = reply;
    PutMsg(port, &first);
    PutMsg(port, &second);
    EXPECT_EQ(first.mn_Node.ln_Type, NT_MESSAGE);
    EXPECT_EQ(WaitPort(port), &first) << "WaitPort returns the oldest without removing it";
    EXPECT_EQ(GetMsg(port), &first);
    // The message is taken off its port before the reply, since its one node cannot be linked into
    // two queues at once.
    ReplyMsg(&first);
    EXPECT_EQ(first.mn_Node.ln_Type, NT_REPLYMSG);
    EXPECT_EQ(GetMsg(reply), &first);
    EXPECT_EQ(GetMsg(port), &second);
    ReplyMsg(&second); // no reply port
    EXPECT_EQ(second.mn_Node.ln_Type, NT_FREEMSG);
    EXPECT_EQ(GetMsg(port), nullptr);
    DeleteMsgPort(port);
    DeleteMsgPort(reply);
    EXPECT_EQ(HostHook_LivePorts(), ports);
}

TEST(ExecPorts, WaitPortRunsTheHookUntilAMessageComesOrNoneCan) {
    // Scripts the wait hook: it counts its calls and posts the message on call number
    // deliverOnCall. A negative number makes it return false, which tells WaitPort that nothing
    // can come any more.
    struct Feed {
        int calls = 0;
        int deliverOnCall;
        Message message{};
    };
    auto hook = [](MsgPort* port, void* context) {
        auto* feed = static_cast<Feed*>(context);
        feed->calls++;
        if (feed->deliverOnCall < 0) return false;
        if (feed->calls == feed->deliverOnCall) PutMsg(port, &feed->message);
        return true;
    };
    MsgPort* port = CreateMsgPort();
    ASSERT_NE(port, nullptr);
    port->WaitHook = hook;

    Feed later{0, 3, {}};
    port->WaitContext = &later;
    EXPECT_EQ(WaitPort(port), &later.message);
    EXPECT_EQ(later.calls, 3);
    // WaitPort leaves the message queued, so it is removed here; otherwise the next wait would
    // find it at once and not run the hook.
    EXPECT_EQ(GetMsg(port), &later.message);

    Feed never{0, -1, {}};
    port->WaitContext = &never;
    EXPECT_EQ(WaitPort(port), nullptr);
    EXPECT_EQ(never.calls, 1);

    port->WaitHook = nullptr;
    EXPECT_EQ(WaitPort(port), nullptr) << "an empty port without a hook can never be filled";
    DeleteMsgPort(port);
}

class ExecLibraries : public ::testing::Test {
  protected:
    // The list of missing names outlives a test, so it is cleared here even when an assertion
    // ended the test early.
    void TearDown() override { HostHook_Reset(); }
};

TEST_F(ExecLibraries, OpenLibraryKnowsTheTableAndItsVersions) {
    struct Case {
        const char* name;
        ULONG version;
        bool opens;
    };
    // graphics.library opens at 39 but not at 41, so a request above the version on offer fails.
    // Names must match in case, and a device name is not found among the libraries.
    const Case cases[] = {
        {"intuition.library", 39, true},     {"graphics.library", 39, true},
        {"asl.library", 38, true},           {"keymap.library", 0, true},
        {"dos.library", 36, true},           {"graphics.library", 41, false},
        {"cybergraphics.library", 0, false}, {"timer.device", 0, false},
        {"Graphics.library", 39, false},
    };
    long open = HostHook_OpenLibraries();
    for (const Case& c : cases) {
        Library* base = OpenLibrary(c.name, c.version);
        EXPECT_EQ(base != nullptr, c.opens) << c.name << " version " << c.version;
        if (base) {
            EXPECT_STREQ(base->lib_Node.ln_Name, c.name);
            EXPECT_EQ(HostHook_OpenLibraries(), open + 1);
            CloseLibrary(base);
        }
        EXPECT_EQ(HostHook_OpenLibraries(), open);
    }
}

TEST_F(ExecLibraries, AMissingLibraryOrDeviceCannotBeOpenedUntilReset) {
    HostHook_SetMissing("graphics.library");
    HostHook_SetMissing("timer.device");
    EXPECT_EQ(OpenLibrary("graphics.library", 39), nullptr);
    Library* intuition = OpenLibrary("intuition.library", 39);
    EXPECT_NE(intuition, nullptr);
    CloseLibrary(intuition);

    MsgPort* port = CreateMsgPort();
    // The cast works because a timerequest begins with its IORequest; the size passed in reserves
    // room for the time behind it.
    auto* request = reinterpret_cast<timerequest*>(CreateIORequest(port, sizeof(timerequest)));
    ASSERT_NE(request, nullptr);
    EXPECT_NE(OpenDevice("timer.device", UNIT_VBLANK, &request->tr_node, 0), 0);
    EXPECT_EQ(request->tr_node.io_Device, nullptr);

    HostHook_Reset();
    Library* graphics = OpenLibrary("graphics.library", 39);
    EXPECT_NE(graphics, nullptr);
    CloseLibrary(graphics);
    // The request whose open failed is used again unchanged, so a failed open must leave it fit
    // for another try.
    EXPECT_EQ(OpenDevice("timer.device", UNIT_VBLANK, &request->tr_node, 0), 0);
    CloseDevice(&request->tr_node);
    DeleteIORequest(&request->tr_node);
    DeleteMsgPort(port);
}

TEST(ExecDevices, CreateIORequestNeedsAPortAndARequestSize) {
    MsgPort* port = CreateMsgPort();
    EXPECT_EQ(CreateIORequest(nullptr, sizeof(timerequest)), nullptr);
    EXPECT_EQ(CreateIORequest(port, sizeof(IORequest) - 1), nullptr);
    IORequest* request = CreateIORequest(port, sizeof(timerequest));
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->io_Message.mn_ReplyPort, port);
    EXPECT_EQ(request->io_Device, nullptr);
    DeleteIORequest(request);
    DeleteMsgPort(port);
}

TEST(ExecDevices, TimerDelayRequestWaitsItsTimeOnTheVirtualClock) {
    long open = HostHook_OpenLibraries();
    MsgPort* port = CreateMsgPort();
    auto* request = reinterpret_cast<timerequest*>(CreateIORequest(port, sizeof(timerequest)));
    ASSERT_EQ(OpenDevice("timer.device", UNIT_VBLANK, &request->tr_node, 0), 0);
    ASSERT_NE(request->tr_node.io_Device, nullptr);
    EXPECT_EQ(request->tr_node.io_Unit->unit_Number, UNIT_VBLANK);

    // Virtual time lets the 2.5 second delay be measured exactly. The checks up to the switch back
    // are EXPECTs, so a failure among them cannot leave the virtual clock on for later tests.
    HostClock_UseVirtual(true);
    EClockVal before, after;
    ReadEClock(&before);
    request->tr_node.io_Command = TR_ADDREQUEST;
    request->tr_time = {2, 500000};
    EXPECT_EQ(DoIO(&request->tr_node), 0);
    ReadEClock(&after);
    HostClock_UseVirtual(false);
    // The two 32-bit halves are joined before subtracting, so a carry out of ev_lo does no harm.
    // The expected count is 1418758 + 354689 = 1773447, the half second being rounded down.
    std::uint64_t waited = ((std::uint64_t(after.ev_hi) << 32) | after.ev_lo) -
                           ((std::uint64_t(before.ev_hi) << 32) | before.ev_lo);
    EXPECT_EQ(waited, 2 * 709379u + 709379u / 2) << "2.5 s of EClock ticks";

    request->tr_node.io_Command = 99;
    EXPECT_NE(DoIO(&request->tr_node), 0) << "an unknown command is refused";
    EXPECT_EQ(request->tr_node.io_Error, DoIO(&request->tr_node));

    CloseDevice(&request->tr_node);
    EXPECT_EQ(HostHook_OpenLibraries(), open);
    DeleteIORequest(&request->tr_node);
    DeleteMsgPort(port);
}

TEST(ExecDevices, TimerRefusesUnknownUnitsAndShortRequests) {
    MsgPort* port = CreateMsgPort();
    // A bare IORequest is big enough to open the device but has no tr_time, so the refusal comes
    // only when the delay is sent.
    IORequest* small = CreateIORequest(port, sizeof(IORequest));
    EXPECT_NE(OpenDevice("timer.device", 7, small, 0), 0);
    ASSERT_EQ(OpenDevice("timer.device", UNIT_MICROHZ, small, 0), 0);
    small->io_Command = TR_ADDREQUEST;
    EXPECT_NE(DoIO(small), 0) << "a request too small to hold a time is refused";
    CloseDevice(small);
    DeleteIORequest(small);
    DeleteMsgPort(port);
}

} // namespace
