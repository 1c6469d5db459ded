// A program that has windows to announce listens on a socket in the workstation's private directory, and
// lists them in a file beside it. See docs/formats/window-messages.md.
#include "src/peers.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/local_socket.h"
#include "base/site.h"
#include "src/application.h"
#include "src/message_queue.h"
#include "window/atoms.h"

namespace tamrel::window {
namespace {

constexpr std::string_view kSocketPrefix = "windows-";
constexpr std::uint16_t kProtocolVersion = 1;

// The process number makes the name unique: process 4711 listens on windows-4711 and keeps its
// list in list-of-windows-4711.
std::string ownSocketName() {
    return std::string(kSocketPrefix) + std::to_string(currentProcessId());
}
HostPath catalogPath(std::string_view socketName) {
    return Workstation::privateDirectory() / ("list-of-" + std::string(socketName));
}

// The order of the fields must match the reads in deliver. The name of a registered message
// travels along because its number holds only within one program.
Bytes encode(const MSG& message, std::string_view atomText) {
    ByteWriter writer;
    writer.u16(kProtocolVersion).u16(message.hwnd).u32(message.message);
    writer.write<std::uint64_t>(message.wParam).write<std::int64_t>(message.lParam);
    return writer.terminatedText(registeredName(message.message)).terminatedText(atomText).take();
}

// The layer itself would follow these parameters as pointers.
bool carriesPointer(UINT message) {
    return message == WM_SETTEXT || message == WM_CREATE || message == WM_DRAWITEM ||
           message == WM_DELETEITEM || message == WM_COMPAREITEM;
}

// Unpacks what encode has written and posts it to this program's own windows. The reader is asked
// once, after the last field, whether all of them were there.
void deliver(ByteView packet) {
    ByteReader reader(packet);
    const std::uint16_t version = reader.u16();
    const HWND window = reader.u16();
    const UINT number = reader.u32();
    const auto wParam = reader.read<std::uint64_t>();
    const auto lParam = reader.read<std::int64_t>();
    const std::string_view name = reader.terminatedText();
    const std::string_view atomText = reader.terminatedText();
    // This test also covers broadcasts, which broadcastToPeers sends without looking at the
    // message.
    if (!reader.ok() || version != kProtocolVersion || carriesPointer(number)) return;

    // Registering the name yields the number that the message has in this program.
    const UINT message = name.empty() ? number : RegisterWindowMessage(name);
    for (const HWND each : GetChildWindows(0)) {
        // A handle that has gone out of use since the sender read the list matches no window, and
        // the post is dropped.
        if (window != HWND_BROADCAST && window != each) continue;
        PostMessage(each, message, atomText.empty() ? wParam : GlobalAddAtom(atomText), lParam);
    }
}

// This program's end: each post comes over a connection of its own.
class Mailbox {
public:
    explicit Mailbox(LocalListener listener)
        : catalog_(catalogPath(ownSocketName())),
          listener_(std::move(listener)),
          watch_(std::in_place, listener_->descriptor(), [this] { collect(); }) {}

    ~Mailbox() {
        // The watch goes first, while the descriptor it watches is still open.
        watch_.reset();
        withdraw();
    }

    // Writes the list to a second file and renames it over the first, so that a program reading at
    // that moment gets either the old list or the new one, not half of one.
    void publish(ByteView catalog) const {
        const std::string draft = catalog_.native + ".new";
        std::ofstream(draft, std::ios::binary) << asText(catalog);
        std::rename(draft.c_str(), catalog_.c_str());
    }

    // Touches nothing of Qt, so it is safe while the program exits.
    void withdraw() {
        // A forked child inherits this object and the exit handler. The comparison keeps its exit
        // from removing the list of its parent, which is still running.
        if (owner_ == currentProcessId()) std::remove(catalog_.c_str());
        listener_.reset();
    }

private:
    struct Caller {
        explicit Caller(LocalConnection accepted) : connection(std::move(accepted)) {}

        LocalConnection connection;
        // Only there if the packet had not arrived when the connection was accepted. Declared
        // after the connection, it is destroyed before it.
        std::optional<DescriptorWatch> watch{};
    };

    // A sender has written before it connects again, so accepting all first keeps its posts in order.
    void collect() {
        while (auto connection = listener_->accept()) callers_.emplace_back(*std::move(connection));
        callers_.remove_if([this](Caller& caller) {
            // Doesn't wait, so a slow sender can't stop the program.
            const Result<Bytes> packet = caller.connection.receive(0);
            if (packet) deliver(*packet);
            // A timeout alone keeps the caller, and its watch runs collect again when there is
            // something to read. A delivered packet ends the connection, as does any other error.
            if (packet.error() != Error::kTimedOut) return true;
            if (!caller.watch) caller.watch.emplace(caller.connection.descriptor(), [this] { collect(); });
            return false;
        });
    }

    ProcessId owner_ = currentProcessId();
    HostPath catalog_;
    std::optional<LocalListener> listener_;
    std::optional<DescriptorWatch> watch_;
    std::list<Caller> callers_;
};

// Where a foreign window really is: the socket of its program and the handle it has there.
struct Address {
    std::string socketName;
    HWND window = 0;
    friend bool operator==(const Address&, const Address&) = default;
};

struct Peers {
    Peers() {
        std::atexit([] {
            if (const auto& mailbox = lasting<Peers>().mailbox) mailbox->withdraw();
        });
    }

    std::unique_ptr<Mailbox> mailbox;
    // Maps the handles issued in this program to the windows they stand for.
    std::map<HWND, Address> foreign;
    unsigned issued = 0;
};

std::vector<std::string> peerNames() {
    std::vector<std::string> names = LocalListener::names(kSocketPrefix);
    // Without this a broadcast would reach the program's own windows a second time, through its
    // socket.
    std::erase(names, ownSocketName());
    return names;
}

// Empty when the program has died, whatever it left behind.
std::vector<Announcement> windowsOf(std::string_view socketName) {
    // A connection is attempted only to see whether somebody listens. It carries no packet, so the
    // other side just drops it.
    if (LocalConnection::connect(socketName).error() == Error::kFileNotFound) return {};
    std::ostringstream content;
    content << std::ifstream(catalogPath(socketName).native, std::ios::binary).rdbuf();
    const std::string catalog = content.str();
    std::vector<Announcement> windows;
    for (ByteReader reader(asBytes(catalog)); !reader.atEnd();) {
        // The braces matter: they guarantee evaluation from left to right, so handle, class name
        // and title are read in the order in which announceWindows wrote them. An incomplete last
        // entry is left out.
        Announcement window{reader.u16(), std::string(reader.terminatedText()),
                            std::string(reader.terminatedText())};
        if (reader.ok()) windows.push_back(std::move(window));
    }
    return windows;
}

HWND handleFor(const Address& address) {
    Peers& peers = lasting<Peers>();
    // The same window gets the same handle each time, so programs can compare handles.
    for (const auto& [handle, known] : peers.foreign) {
        if (known == address) return handle;
    }
    // Counts up from kFirstForeignHandle to the last value before HWND_BROADCAST and then starts
    // over, where a handle issued earlier comes to stand for the new window.
    const auto handle =
        static_cast<HWND>(kFirstForeignHandle + peers.issued++ % (HWND_BROADCAST - kFirstForeignHandle));
    peers.foreign[handle] = address;
    return handle;
}

bool send(std::string_view socketName, ByteView packet) {
    auto connection = LocalConnection::connect(socketName);
    return connection && connection->send(packet).ok();
}

}  // namespace

void announceWindows() {
    ByteWriter catalog;
    for (const RecordPtr& record : allRecords()) {
        // A window still being created is left out until a call made after its creation.
        if (!isAnnounced(*record) || !record->created) continue;
        catalog.u16(record->handle).terminatedText(record->windowClass.name).terminatedText(record->text);
    }
    auto& mailbox = lasting<Peers>().mailbox;
    // With no window left to announce, the mailbox goes, and takes its socket and its list with
    // it.
    if (catalog.size() == 0) return mailbox.reset();
    if (!mailbox) {
        // Without a private directory the windows still work, but only for this program.
        auto listener = LocalListener::listen(ownSocketName());
        if (!listener) return;
        mailbox = std::make_unique<Mailbox>(*std::move(listener));
    }
    mailbox->publish(catalog.view());
}

HWND findForeign(const std::function<bool(const Announcement&)>& matches) {
    for (const std::string& name : peerNames()) {
        for (const Announcement& window : windowsOf(name)) {
            if (matches(window)) return handleFor({name, window.window});
        }
    }
    return 0;
}

std::optional<Announcement> describeForeign(HWND window) {
    if (!isForeign(window)) return {};
    const auto& foreign = lasting<Peers>().foreign;
    const auto address = foreign.find(window);
    if (address == foreign.end()) return {};
    // Reads the list afresh on each call, so a window closed since the handle was issued yields
    // nothing.
    for (Announcement& each : windowsOf(address->second.socketName)) {
        if (each.window == address->second.window) return std::move(each);
    }
    return {};
}

bool postToPeer(const MSG& message, std::string_view atomText) {
    // describeForeign also establishes that the handle is in the table, which the call of at below
    // relies on.
    if (carriesPointer(message.message) || !describeForeign(message.hwnd)) return false;
    const Address& address = lasting<Peers>().foreign.at(message.hwnd);
    // Sends the handle the window has in its own program, not the one issued here. Success means
    // that the packet was sent, not that a window took it.
    return send(address.socketName,
                encode({address.window, message.message, message.wParam, message.lParam}, atomText));
}

void broadcastToPeers(const MSG& message) {
    // The window stays HWND_BROADCAST in the packet, which makes deliver post to every top-level
    // window. A peer that can't be reached is passed over.
    for (const std::string& name : peerNames()) send(name, encode(message, {}));
}

}  // namespace tamrel::window
