// exec — our stand-in for exec.library: lists, CopyMemQuick, message ports,
// the library table, devices and I/O requests.
//
// LIMITATIONS: one process, no tasks, no signals. A port's signal bit is
// bookkeeping only (16 user bits, as exec leaves to a task); WaitPort on an
// empty port runs the port's wait hook. The library table holds only the
// libraries the engine opens; the only device is timer.device.
// DEPENDENCIES: timer.h (the timer device's commands), platform/clock.h (its
// waits), test_hooks.h (missing libraries and devices), fault.h (what could
// not be opened), the C++ standard library.
#include "amiga/exec.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>

#include "amiga/fault.h"
#include "amiga/test_hooks.h"
#include "amiga/timer.h"
#include "platform/clock.h"

namespace {

// --- list sentinels ----------------------------------------------------------
// The list header doubles as two nodes: the head sentinel starts at lh_Head
// (its successor is lh_Head, its predecessor lh_Tail, always null) and the
// tail sentinel at lh_Tail (successor lh_Tail, always null; predecessor
// lh_TailPred). Only the two link words of a sentinel are ever touched, and
// they are reached as Node* objects in their own right, so the header is never
// read through a Node lvalue.
static_assert(offsetof(Node, ln_Succ) == 0);
static_assert(offsetof(List, lh_Tail) - offsetof(List, lh_Head) == offsetof(Node, ln_Pred));
static_assert(offsetof(List, lh_TailPred) - offsetof(List, lh_Tail) == offsetof(Node, ln_Pred));

Node** SuccSlot(Node* node) {
    return reinterpret_cast<Node**>(reinterpret_cast<char*>(node) + offsetof(Node, ln_Succ));
}
Node** PredSlot(Node* node) {
    return reinterpret_cast<Node**>(reinterpret_cast<char*>(node) + offsetof(Node, ln_Pred));
}
Node* HeadSentinel(List* list) {
    return reinterpret_cast<Node*>(&list->lh_Head);
}
Node* TailSentinel(List* list) {
    return reinterpret_cast<Node*>(&list->lh_Tail);
}

// Links node in between pred and succ (either may be a sentinel).
void InsertBetween(Node* node, Node* pred, Node* succ) {
    node->ln_Pred = pred;
    node->ln_Succ = succ;
    *SuccSlot(pred) = node;
    *PredSlot(succ) = node;
}

// --- signal bits ---------------------------------------------------------------
// Bits 0-15 belong to the system, as on exec; ports take the user bits.
ULONG signalsInUse = 0x0000FFFF;

BYTE AllocSignal() {
    for (int bit = 16; bit < 32; bit++) {
        if (!(signalsInUse & (1u << bit))) {
            signalsInUse |= 1u << bit;
            return static_cast<BYTE>(bit);
        }
    }
    return -1;
}
void FreeSignal(int bit) {
    if (bit >= 16 && bit < 32) signalsInUse &= ~(1u << bit);
}

long livePorts = 0; // ports and I/O requests not yet deleted

// --- the library and device table --------------------------------------------
// Every library the engine opens, with the version this host claims (that of
// AmigaOS 3.1), and the one device.
struct LibraryEntry {
    const char* Name;
    UBYTE Type;
    Library Base;
};

LibraryEntry libraries[] = {
    {"intuition.library", NT_LIBRARY, {{}, 40, 0, 0}},
    {"graphics.library", NT_LIBRARY, {{}, 40, 0, 0}},
    {"asl.library", NT_LIBRARY, {{}, 40, 0, 0}},
    {"keymap.library", NT_LIBRARY, {{}, 40, 0, 0}},
    {"dos.library", NT_LIBRARY, {{}, 40, 0, 0}},
    {"timer.device", NT_DEVICE, {{}, 40, 0, 0}},
};

LibraryEntry* FindEntry(CONST_STRPTR name, UBYTE type) {
    if (!name) return nullptr;
    for (LibraryEntry& entry : libraries) {
        if (entry.Type == type && std::strcmp(entry.Name, name) == 0) return &entry;
    }
    return nullptr;
}

Library* OpenEntry(LibraryEntry* entry) {
    Library& base = entry->Base;
    base.lib_Node.ln_Type = entry->Type;
    base.lib_Node.ln_Name = const_cast<char*>(entry->Name);
    base.lib_OpenCnt++;
    return &base;
}

// --- I/O requests ----------------------------------------------------------------
// Each request carries its allocated size in a header, so that a device can
// refuse a request too small for its commands.
struct alignas(std::max_align_t) RequestHeader {
    ULONG Size;
};
constexpr std::size_t RequestHeaderSize = sizeof(RequestHeader);

ULONG RequestSize(const IORequest* request) {
    const auto* header = reinterpret_cast<const RequestHeader*>(
        reinterpret_cast<const char*>(request) - RequestHeaderSize);
    return header->Size;
}

constexpr BYTE IOERR_OPENFAIL = -1;
constexpr BYTE IOERR_NOCMD = -3;
constexpr BYTE IOERR_BADLENGTH = -4;

Unit timerUnits[] = {{UNIT_MICROHZ}, {UNIT_VBLANK}};

BYTE TimerCommand(IORequest* request) {
    if (request->io_Command != TR_ADDREQUEST) return IOERR_NOCMD;
    if (RequestSize(request) < sizeof(timerequest)) return IOERR_BADLENGTH;
    auto* timer = reinterpret_cast<timerequest*>(request);
    HostClock_Wait(timer->tr_time.tv_secs, timer->tr_time.tv_micro);
    return 0;
}

} // namespace

// --- lists ---------------------------------------------------------------------

void NewList(List* list) {
    list->lh_Head = TailSentinel(list);
    list->lh_Tail = nullptr;
    list->lh_TailPred = HeadSentinel(list);
}

void Enqueue(List* list, Node* node) {
    Node* next = list->lh_Head;
    while (*SuccSlot(next) && next->ln_Pri >= node->ln_Pri)
        next = next->ln_Succ;
    InsertBetween(node, *PredSlot(next), next);
}

void AddTail(List* list, Node* node) {
    InsertBetween(node, list->lh_TailPred, TailSentinel(list));
}

Node* RemHead(List* list) {
    Node* first = list->lh_Head;
    if (!*SuccSlot(first)) return nullptr;
    Remove(first);
    return first;
}

void Remove(Node* node) {
    *SuccSlot(node->ln_Pred) = node->ln_Succ;
    *PredSlot(node->ln_Succ) = node->ln_Pred;
}

void CopyMemQuick(const void* source, void* dest, ULONG size) {
    std::memmove(dest, source, size & ~3u);
}

// --- message ports -----------------------------------------------------------

MsgPort* CreateMsgPort() {
    BYTE bit = AllocSignal();
    if (bit < 0) return nullptr;
    auto* port = new (std::nothrow) MsgPort{};
    if (!port) {
        FreeSignal(bit);
        return nullptr;
    }
    port->mp_Node.ln_Type = NT_MSGPORT;
    port->mp_SigBit = static_cast<UBYTE>(bit);
    NewList(&port->mp_MsgList);
    livePorts++;
    return port;
}

void DeleteMsgPort(MsgPort* port) {
    if (!port) return;
    FreeSignal(port->mp_SigBit);
    delete port;
    livePorts--;
}

Message* WaitPort(MsgPort* port) {
    while (!*SuccSlot(port->mp_MsgList.lh_Head)) {
        if (!port->WaitHook || !port->WaitHook(port, port->WaitContext)) return nullptr;
    }
    return reinterpret_cast<Message*>(port->mp_MsgList.lh_Head);
}

Message* GetMsg(MsgPort* port) {
    return reinterpret_cast<Message*>(RemHead(&port->mp_MsgList));
}

void PutMsg(MsgPort* port, Message* message) {
    message->mn_Node.ln_Type = NT_MESSAGE;
    AddTail(&port->mp_MsgList, &message->mn_Node);
}

void ReplyMsg(Message* message) {
    if (!message->mn_ReplyPort) {
        message->mn_Node.ln_Type = NT_FREEMSG;
        return;
    }
    AddTail(&message->mn_ReplyPort->mp_MsgList, &message->mn_Node);
    message->mn_Node.ln_Type = NT_REPLYMSG;
}

// --- libraries and devices ---------------------------------------------------

Library* OpenLibrary(CONST_STRPTR name, ULONG version) {
    LibraryEntry* entry = FindEntry(name, NT_LIBRARY);
    if (!entry || HostHook_IsMissing(name) || entry->Base.lib_Version < version) {
        HostFault_Set("cannot open %s version %lu", name ? name : "(no name)",
                      static_cast<unsigned long>(version));
        return nullptr;
    }
    return OpenEntry(entry);
}

void CloseLibrary(Library* library) {
    if (library && library->lib_OpenCnt > 0) library->lib_OpenCnt--;
}

IORequest* CreateIORequest(MsgPort* port, ULONG size) {
    if (!port || size < sizeof(IORequest)) return nullptr;
    void* memory = std::calloc(1, RequestHeaderSize + size);
    if (!memory) return nullptr;
    new (memory) RequestHeader{size};
    auto* request = new (static_cast<char*>(memory) + RequestHeaderSize) IORequest{};
    request->io_Message.mn_Node.ln_Type = NT_REPLYMSG;
    request->io_Message.mn_ReplyPort = port;
    request->io_Message.mn_Length = static_cast<UWORD>(size > 0xFFFF ? 0xFFFF : size);
    livePorts++;
    return request;
}

void DeleteIORequest(IORequest* request) {
    if (!request) return;
    std::free(reinterpret_cast<char*>(request) - RequestHeaderSize);
    livePorts--;
}

BYTE OpenDevice(CONST_STRPTR name, ULONG unit, IORequest* request, ULONG flags) {
    (void)flags;
    LibraryEntry* entry = FindEntry(name, NT_DEVICE);
    if (!entry || HostHook_IsMissing(name) || unit >= std::size(timerUnits)) {
        HostFault_Set("cannot open %s unit %lu", name ? name : "(no name)",
                      static_cast<unsigned long>(unit));
        request->io_Error = IOERR_OPENFAIL;
        return IOERR_OPENFAIL;
    }
    request->io_Device = reinterpret_cast<Device*>(OpenEntry(entry));
    request->io_Unit = &timerUnits[unit];
    request->io_Error = 0;
    return 0;
}

void CloseDevice(IORequest* request) {
    if (!request || !request->io_Device) return;
    CloseLibrary(&request->io_Device->dd_Library);
    request->io_Device = nullptr;
    request->io_Unit = nullptr;
}

BYTE DoIO(IORequest* request) {
    request->io_Error = request->io_Device ? TimerCommand(request) : IOERR_NOCMD;
    request->io_Message.mn_Node.ln_Type = NT_REPLYMSG;
    return request->io_Error;
}

// --- host bookkeeping for the test hooks ----------------------------------------

long HostHook_OpenLibraries() {
    long count = 0;
    for (const LibraryEntry& entry : libraries)
        count += entry.Base.lib_OpenCnt;
    return count;
}

long HostHook_LivePorts() {
    return livePorts;
}
