// A session manager for the desktop tests, over the session-management
// library's server side: clients on this machine register with it (local
// connections only, no authentication), and the test has it ask them to save
// or end their session, as a desktop does at a checkpoint or a logout.
//
//   telvane-test-session-manager EVENTS
//
// The first line on standard output is the SESSION_MANAGER value to give the
// clients. Commands come on standard input, one a line:
//   checkpoint  save; the session goes on
//   logout      save with the session ending, then die once saved
// What the clients answer goes to the file EVENTS, one line each:
//   registered | saved 1 (0 when the save failed) | die | gone
// The manager ends when its standard input closes.

#include <poll.h>
#include <unistd.h>

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int _IceTransNoListen(const char* protocol);

namespace {

struct Client {
    SmsConn session = nullptr;
    IceConn ice = nullptr;
    bool endsWhenSaved = false;
};

std::FILE* events = nullptr;
// Every connection, from its acceptance on; the clients among them once they speak the session protocol.
std::vector<IceConn> connections;
std::vector<Client*> clients;

void note(const std::string& line) {
    std::fprintf(events, "%s\n", line.c_str());
    std::fflush(events);
}

Bool anyHostOnThisMachine(char*) { return True; }

// A client gone while the manager reads it is only noted.
void ignoreIoError(IceConn) {}

// The connection ends, and its client with it.
void drop(IceConn ice) {
    for (auto it = clients.begin(); it != clients.end(); ++it) {
        if ((*it)->ice == ice) {
            SmsCleanUp((*it)->session);
            delete *it;
            clients.erase(it);
            break;
        }
    }
    for (auto it = connections.begin(); it != connections.end(); ++it) {
        if (*it == ice) {
            connections.erase(it);
            break;
        }
    }
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
    note("gone");
}

Status registerClient(SmsConn session, SmPointer, char* previousId) {
    char* id = previousId != nullptr ? previousId : SmsGenerateClientID(session);
    const Status replied = SmsRegisterClientReply(session, id);
    if (id != previousId) std::free(id);
    note("registered");
    return replied;
}

void interactRequest(SmsConn session, SmPointer, int) { SmsInteract(session); }
void interactDone(SmsConn, SmPointer, Bool) {}
void saveRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}
void phase2Request(SmsConn session, SmPointer) { SmsSaveYourselfPhase2(session); }

void saveDone(SmsConn session, SmPointer data, Bool success) {
    auto* client = static_cast<Client*>(data);
    note(success ? "saved 1" : "saved 0");
    if (client->endsWhenSaved) {
        SmsDie(session);
        note("die");
    } else {
        SmsSaveComplete(session);
    }
}

void closeConnection(SmsConn, SmPointer data, int count, char** reasons) {
    SmFreeReasons(count, reasons);
    drop(static_cast<Client*>(data)->ice);
}

void setProperties(SmsConn, SmPointer, int count, SmProp** properties) {
    for (int i = 0; i < count; ++i) SmFreeProperty(properties[i]);
    std::free(properties);
}

void deleteProperties(SmsConn, SmPointer, int count, char** names) {
    for (int i = 0; i < count; ++i) std::free(names[i]);
    std::free(names);
}

void getProperties(SmsConn session, SmPointer) { SmsReturnProperties(session, 0, nullptr); }

Status newClient(SmsConn session, SmPointer, unsigned long* mask, SmsCallbacks* callbacks, char**) {
    auto* client = new Client;
    client->session = session;
    client->ice = SmsGetIceConnection(session);
    clients.push_back(client);
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask |
            SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask |
            SmsGetPropertiesProcMask;
    callbacks->register_client = {registerClient, client};
    callbacks->interact_request = {interactRequest, client};
    callbacks->interact_done = {interactDone, client};
    callbacks->save_yourself_request = {saveRequest, client};
    callbacks->save_yourself_phase2_request = {phase2Request, client};
    callbacks->save_yourself_done = {saveDone, client};
    callbacks->close_connection = {closeConnection, client};
    callbacks->set_properties = {setProperties, client};
    callbacks->delete_properties = {deleteProperties, client};
    callbacks->get_properties = {getProperties, client};
    return 1;
}

// Each registered client is asked to save; at a logout it is then told to die.
void askToSave(bool sessionEnds) {
    for (Client* client : clients) {
        client->endsWhenSaved = sessionEnds;
        // Both kinds of save at a checkpoint too: a client cannot end its session on the save alone.
        SmsSaveYourself(client->session, SmSaveBoth, sessionEnds ? True : False, SmInteractStyleAny, False);
    }
}

// One command from the test; false once the input has closed.
bool readCommands(std::string& pending) {
    char bytes[256];
    const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
    if (got <= 0) return false;
    pending.append(bytes, static_cast<std::size_t>(got));
    for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
        const std::string command = pending.substr(0, end);
        pending.erase(0, end + 1);
        if (command == "checkpoint") askToSave(false);
        if (command == "logout") askToSave(true);
    }
    return true;
}

// A client's connection came: it is read until it is set up, as any other.
void accept(IceListenObj listener) {
    IceAcceptStatus status;
    IceConn ice = IceAcceptConnection(listener, &status);
    if (ice == nullptr || status != IceAcceptSuccess) return;
    while (IceConnectionStatus(ice) == IceConnectPending) {
        if (IceProcessMessages(ice, nullptr, nullptr) == IceProcessMessagesIOError) {
            IceCloseConnection(ice);
            return;
        }
    }
    if (IceConnectionStatus(ice) != IceConnectAccepted) {
        IceCloseConnection(ice);
        return;
    }
    connections.push_back(ice);
}

IceConn connectionOn(int fd) {
    for (IceConn ice : connections) {
        if (IceConnectionNumber(ice) == fd) return ice;
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s EVENTS\n", argv[0]);
        return 2;
    }
    events = std::fopen(argv[1], "w");
    if (events == nullptr) return 1;
    IceSetIOErrorHandler(ignoreIoError);
    char error[256] = "";
    if (SmsInitialize("Telvane tests", "1", newClient, nullptr, anyHostOnThisMachine, sizeof error, error) == 0) {
        std::fprintf(stderr, "SmsInitialize: %s\n", error);
        return 1;
    }
    // This machine only: no port on the network.
    _IceTransNoListen("tcp");
    int count = 0;
    IceListenObj* listeners = nullptr;
    if (IceListenForConnections(&count, &listeners, sizeof error, error) == 0) {
        std::fprintf(stderr, "IceListenForConnections: %s\n", error);
        return 1;
    }
    for (int i = 0; i < count; ++i) IceSetHostBasedAuthProc(listeners[i], anyHostOnThisMachine);
    char* ids = IceComposeNetworkIdList(count, listeners);
    std::printf("%s\n", ids);
    std::fflush(stdout);
    std::free(ids);

    std::string pending;
    for (;;) {
        std::vector<pollfd> watched{{STDIN_FILENO, POLLIN, 0}};
        for (int i = 0; i < count; ++i) watched.push_back({IceGetListenConnectionNumber(listeners[i]), POLLIN, 0});
        for (IceConn ice : connections) watched.push_back({IceConnectionNumber(ice), POLLIN, 0});
        if (::poll(watched.data(), watched.size(), -1) < 0) continue;
        if (watched[0].revents != 0 && !readCommands(pending)) break;
        for (std::size_t i = 1; i < watched.size(); ++i) {
            if (watched[i].revents == 0) continue;
            if (i <= static_cast<std::size_t>(count)) {
                accept(listeners[i - 1]);
                continue;
            }
            // A connection closed meanwhile by its client's farewell is no longer listed.
            IceConn ice = connectionOn(watched[i].fd);
            if (ice != nullptr && IceProcessMessages(ice, nullptr, nullptr) == IceProcessMessagesIOError) drop(ice);
        }
    }
    IceFreeListenObjs(count, listeners);
    std::fclose(events);
    return 0;
}
