// exec — our stand-in for the parts of exec.library the engine calls: lists,
// memory copies, message ports, libraries, devices and I/O requests.
//
// LIMITATIONS: one process, no tasks. A port's signal bit is bookkeeping only;
// WaitPort on an empty port runs the port's host wait hook (set by the host
// code that feeds that port), since nothing else could ever fill it.
// DEPENDENCIES: the C++ standard library.
#pragma once

#include <cstddef>
#include <cstdint>

using BYTE = std::int8_t;
using UBYTE = std::uint8_t;
using WORD = std::int16_t;
using UWORD = std::uint16_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using BOOL = std::int16_t;
using APTR = void*;
using STRPTR = char*;
using CONST_STRPTR = const char*;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// Node types used by the host (the engine writes its own into ln_Type).
constexpr UBYTE NT_UNKNOWN = 0;
constexpr UBYTE NT_MESSAGE = 5;
constexpr UBYTE NT_FREEMSG = 6;
constexpr UBYTE NT_REPLYMSG = 7;
constexpr UBYTE NT_MSGPORT = 4;
constexpr UBYTE NT_LIBRARY = 9;
constexpr UBYTE NT_DEVICE = 3;

// A list node. Records kept in exec lists begin with one.
struct Node {
    Node* ln_Succ;
    Node* ln_Pred;
    UBYTE ln_Type;
    BYTE ln_Pri;
    char* ln_Name;
};

// A doubly linked list with head and tail sentinels folded into the header,
// as exec lays it out: an empty list has lh_Head pointing at &lh_Tail and
// lh_TailPred pointing at the list itself. Walk it with
//   for (Node* n = list.lh_Head; n->ln_Succ; n = n->ln_Succ)
struct List {
    Node* lh_Head;
    Node* lh_Tail;
    Node* lh_TailPred;
    UBYTE lh_Type;
    UBYTE l_pad;
};

struct MsgPort;

struct Message {
    Node mn_Node;
    MsgPort* mn_ReplyPort;
    UWORD mn_Length;
};

// Called by WaitPort when the port is empty; it must queue at least one
// message (returning true) or report that none can come (false).
using PortWaitHook = bool (*)(MsgPort* port, void* context);

struct MsgPort {
    Node mp_Node;
    UBYTE mp_Flags;
    UBYTE mp_SigBit;
    void* mp_SigTask;
    List mp_MsgList;
    // Host only: how WaitPort fills an empty port.
    PortWaitHook WaitHook;
    void* WaitContext;
};

struct Library {
    Node lib_Node;
    UWORD lib_Version;
    UWORD lib_Revision;
    UWORD lib_OpenCnt;
};

struct Device {
    Library dd_Library;
};

struct Unit {
    ULONG unit_Number;
};

struct IORequest {
    Message io_Message;
    Device* io_Device;
    Unit* io_Unit;
    UWORD io_Command;
    UBYTE io_Flags;
    BYTE io_Error;
};

// --- lists -----------------------------------------------------------------
// Called by the object, sprite and car lists and by the host's ports. Nodes are
// owned by the caller; a node is in at most one list at a time.
void NewList(List* list);
// Inserts in front of the first node of lower priority: descending priority,
// first come first among equals.
void Enqueue(List* list, Node* node);
void AddTail(List* list, Node* node);
// Removes and returns the first node, or null when the list is empty.
Node* RemHead(List* list);
// Unlinks a node from whatever list holds it.
void Remove(Node* node);

// Copies size bytes (a whole number of 32-bit words; the two low bits of size
// are ignored) between aligned blocks. Called by the track loader and the
// object text.
void CopyMemQuick(const void* source, void* dest, ULONG size);

// --- message ports ---------------------------------------------------------
// Called by the frame timing (reply port of its timer request) and the display
// (window and buffer-swap ports). Each port takes one of 16 signal bits; null
// when none is left or there is no memory. The caller owns the port until
// DeleteMsgPort; messages still queued stay their senders'.
MsgPort* CreateMsgPort();
// Frees the port and its signal bit; null is ignored.
void DeleteMsgPort(MsgPort* port);
// Blocks until a message is queued and returns it without removing it; null
// only when the port's wait hook says no message can ever come.
Message* WaitPort(MsgPort* port);
// Takes the oldest message, or null.
Message* GetMsg(MsgPort* port);
// Sends the message back to its reply port, marking it NT_REPLYMSG (without
// a reply port it is only marked NT_FREEMSG).
void ReplyMsg(Message* message);
// Queues a message at a port: the host's own senders (window events, the
// display's buffer-swap messages) use it.
void PutMsg(MsgPort* port, Message* message);

// --- libraries and devices -------------------------------------------------
// Opens a library of the host's table by name and minimum version; null when
// it is unknown, too old, or made missing by a test hook. The table holds
// intuition, graphics, asl, keymap and dos.library, each claiming version 40.
// Called by the set-up steps of each subsystem; the base stays the host's,
// the caller owns one open count until CloseLibrary.
Library* OpenLibrary(CONST_STRPTR name, ULONG version);
// Gives back one open count; null is ignored.
void CloseLibrary(Library* library);

// Called by the frame timing at set-up. Allocates a cleared request of the
// given size (at least sizeof(IORequest)) whose reply port is port; null on
// failure or when port is null. The caller owns it until DeleteIORequest.
IORequest* CreateIORequest(MsgPort* port, ULONG size);
// Frees a request from CreateIORequest (close its device first); null is ignored.
void DeleteIORequest(IORequest* request);
// 0 on success, otherwise an error code; fills io_Device and io_Unit. The only
// device is "timer.device", units 0 (UNIT_MICROHZ) and 1 (UNIT_VBLANK).
BYTE OpenDevice(CONST_STRPTR name, ULONG unit, IORequest* request, ULONG flags);
// Closes the device the request was opened on; a request never opened is ignored.
void CloseDevice(IORequest* request);
// Performs the request synchronously; returns io_Error. timer.device knows
// TR_ADDREQUEST (wait tr_time) on a request of at least sizeof(timerequest).
BYTE DoIO(IORequest* request);
