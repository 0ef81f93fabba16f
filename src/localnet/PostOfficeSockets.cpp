// The socket side of the post office: one TCP listener per local address, which accepts registered
// peers after their one-byte greeting (read off the accepting thread, so that silent connections
// delay nobody), and the UDP socket with its datagram loop.
#include "framework/util/L.h"
#include "localnet/PostOfficeData.h"
#include "localnet/SocketExtension.h"

namespace zb {
namespace {

// Carries an accepted connection from Greet, which has read the greeting, to SetSocketToClient,
// which runs as a separate job.
struct SetSocketData {
    std::shared_ptr<net::Socket> _socket;
    bool _isEditor = false;
};

// Uses the pointer form of any_cast, so a job that holds another type gives null instead of
// throwing. T has to be the exact type the job was created with.
template <class T>
std::shared_ptr<T> DataOf(Job& job)
{
    auto* p = std::any_cast<std::shared_ptr<T>>(&job._data);
    return p ? *p : nullptr;
}

// Rethrows to get at the typed error, since an exception_ptr cannot be inspected directly. The
// accept loop uses the answer to tell a closed socket from a failure worth retrying.
bool IsInterrupted(const std::exception_ptr& e)
{
    try {
        std::rethrow_exception(e);
    } catch (const net::SocketError& s) {
        return s.ErrorCode() == net::SocketError::Interrupted;
    } catch (...) {
        return false;
    }
}

/// Logs a failure to open a socket: a taken port is named, a missing address is no news.
void LogOpenFailure(const std::exception_ptr& e, const std::string& what)
{
    try {
        std::rethrow_exception(e);
    } catch (const net::SocketError& s) {
        if (s.ErrorCode() == net::SocketError::AddressInUse)
            L::e(kLinkChannel, what + " is in use by another program; the link goes on without it (restart the "
                                      "development editor if it holds it)");
        else if (s.ErrorCode() != net::SocketError::AddressNotAvailable)
            L::x(kLinkChannel, e);
    } catch (...) {
        L::x(kLinkChannel, e);
    }
}

/// One byte from a new connection: 1 for the editor, anything else for a game copy. Nothing when
/// the remote side closes, fails or stays silent past the time limit.
std::optional<uint8_t> ReadGreeting(net::Socket& socket)
{
    try {
        socket.SetReceiveTimeout(std::chrono::milliseconds(kSocketTimeoutMs));
        uint8_t byte = 0;
        if (socket.Receive(std::span<uint8_t>(&byte, 1)) != 1)
            return std::nullopt;
        // The time limit is meant for the greeting alone; the same socket goes on as the peer's
        // connection, where long silences are normal.
        socket.SetReceiveTimeout(std::chrono::milliseconds(0));
        return byte;
    } catch (const net::SocketError&) {
        return std::nullopt;
    }
}

} // namespace

// Opens a listener for each local address and gives each one its own long-lasting job. An address
// that cannot be opened is skipped and the others go on. The jobs hold the post office weakly, so
// a blocked listener does not keep it alive.
void PostOffice::InitializeTCPIncomingSocket()
{
    std::weak_ptr<PostOffice> self = weak_from_this();
    bool first = true;
    for (net::IPv4Address address : SocketExtension::GetLocalIPAddresses()) {
        auto data = std::make_shared<ListenData>();
        data->_bindEndpoint = {address, _port};
        // The first address is the best one by the preference order. It is recorded before the
        // listener is opened, so it stands even if that fails; TerminateReceive sends its wake-up
        // datagram there.
        if (first)
            _myIpEndpoint = data->_bindEndpoint;
        first = false;
        // Listening before the post office counts as open: a peer may connect as soon as it hears us.
        data->_socket = OpenListener(data->_bindEndpoint);
        if (!data->_socket)
            continue;
        auto job = Job::CreateWithData(
            "TCP Listen", data, [self](Job& j) { AcceptIncomingConnection(self, j); }, nullptr,
            &PostOffice::TerminateListener);
        _longLastJobs.push_back(job);
        _jobMgr->RunLongLastingJob({job});
    }
}

std::shared_ptr<net::Socket> PostOffice::OpenListener(const net::IPEndPoint& endPoint)
{
    auto listening = net::Socket::Create(net::Socket::Kind::Tcp);
    try {
        listening->Bind(endPoint);
        listening->Listen(16);
        return listening;
    } catch (...) {
        LogOpenFailure(std::current_exception(), "the address " + endPoint.ToString());
        SocketExtension::ShutdownAndClose(listening);
        return nullptr;
    }
}

// Runs on the listener's own job. AcceptLoop returns normally only when all is over; an accept
// failure throws instead, which drops the socket and makes the next round open a new one. If that
// reopening fails, the job ends for good.
void PostOffice::AcceptIncomingConnection(const std::weak_ptr<PostOffice>& self, Job& job)
{
    auto data = DataOf<ListenData>(job);
    while (!job._terminate) {
        if (!data->_socket) {
            // Rebuilt after an accept failure.
            auto listening = OpenListener(data->_bindEndpoint);
            if (!listening)
                return;
            data->Set(&ListenData::_socket, listening);
            // Termination may have come during the reopening, when its action found no new socket
            // to close. Without this check Accept could block with nobody left to wake it.
            if (job._terminate)
                break;
        }
        try {
            AcceptLoop(self, job, data);
            break; // terminated, or the post office is gone
        } catch (...) {
            const auto e = std::current_exception();
            if (IsInterrupted(e) || job._terminate)
                break;
            L::x(kLinkChannel, e);
            std::lock_guard lock(data->lock);
            // The null left behind is what tells the next round to rebuild. The lock ends with
            // this block, so termination does not have to wait out the pause below.
            SocketExtension::ShutdownAndClose(std::exchange(data->_socket, nullptr));
        }
        job.SleepUnlessTerminated(1000);
    }
    std::lock_guard lock(data->lock);
    SocketExtension::ShutdownAndClose(std::exchange(data->_socket, nullptr));
}

void PostOffice::AcceptLoop(const std::weak_ptr<PostOffice>& self, Job& job, const std::shared_ptr<ListenData>& data)
{
    // Read without the lock, because once the job runs only its own thread replaces _socket; the
    // termination action just shuts it down.
    const auto listening = data->_socket;
    while (!job._terminate) {
        auto accepted = listening->Accept();
        // Accept may hand out a connection in the very moment of termination. It has no owner yet,
        // so it is closed here.
        if (job._terminate || self.expired()) {
            SocketExtension::ShutdownAndClose(accepted);
            return;
        }
        StartGreeting(self, data, std::move(accepted));
    }
}

// Enters the connection in the list of awaited greetings, where termination can reach it, and only
// then starts the job that reads from it.
void PostOffice::StartGreeting(const std::weak_ptr<PostOffice>& self, const std::shared_ptr<ListenData>& data,
                               std::shared_ptr<net::Socket> accepted)
{
    auto po = self.lock();
    if (!po) {
        SocketExtension::ShutdownAndClose(accepted);
        return;
    }
    {
        std::lock_guard lock(data->lock);
        // TerminateListener sets the flag and empties the list under this same lock, so a new
        // connection is either refused here or closed there; none slips between.
        if (data->_terminated) {
            SocketExtension::ShutdownAndClose(accepted);
            return;
        }
        if (data->_greeting.size() >= kMaxPendingGreetings) {
            // The oldest silent connection makes room; its reader returns and lets it go.
            SocketExtension::ShutdownAndClose(data->_greeting.front());
            data->_greeting.pop_front();
        }
        data->_greeting.push_back(accepted);
    }
    // Started outside the lock. The job captures the weak pointer rather than po, so a silent
    // connection does not prolong the post office's life.
    po->_jobMgr->RunLongLastingJob(
        {Job::Create("TCP Greeting", [self, data, accepted](Job& j) { Greet(self, data, accepted, j); })});
}

void PostOffice::Greet(const std::weak_ptr<PostOffice>& self, const std::shared_ptr<ListenData>& data,
                       const std::shared_ptr<net::Socket>& accepted, Job& job)
{
    // Read without the lock, as this can block up to the time limit while accepting and
    // termination need the lock.
    const auto greeting = ReadGreeting(*accepted);
    bool terminated = false;
    {
        std::lock_guard lock(data->lock);
        // Does nothing if the connection was already pushed out by a newer one or taken by
        // TerminateListener.
        data->_greeting.remove(accepted);
        terminated = data->_terminated;
    }
    auto po = self.lock();
    if (!greeting || !po || terminated || job._terminate) {
        // A read cut short by termination is expected and not logged.
        if (!greeting && !terminated)
            L::e(kLinkChannel, "Fail to receive IsEditor");
        SocketExtension::ShutdownAndClose(accepted);
        return;
    }
    auto handOver = std::make_shared<SetSocketData>();
    handOver->_socket = accepted;
    // A greeting of 1 gives true; 0 or 7, say, gives false and counts as a game copy.
    handOver->_isEditor = *greeting == 1;
    std::weak_ptr<PostOffice> weak = po;
    po->_jobMgr->Run(JobMgr::LocalNetwork,
                     {Job::CreateWithData("Notify New Connection", handOver, nullptr, [weak](Job& j) {
                         // The job may run after the post office is gone; then it is the last
                         // holder of the connection and has to close it.
                         if (auto p = weak.lock())
                             p->SetSocketToClient(j);
                         else
                             SocketExtension::ShutdownAndClose(DataOf<SetSocketData>(j)->_socket);
                     })});
}

// Called from another thread while the listener may be blocked in Accept and greeting jobs in
// Receive; shutting the sockets down wakes them. _socket itself is left in place for the
// listener's thread to release.
void PostOffice::TerminateListener(Job& job)
{
    auto data = DataOf<ListenData>(job);
    std::lock_guard lock(data->lock);
    data->_terminated = true;
    SocketExtension::ShutdownAndClose(data->_socket);
    for (const auto& socket : std::exchange(data->_greeting, {}))
        SocketExtension::ShutdownAndClose(socket);
}

void PostOffice::SetSocketToClient(Job& job)
{
    auto data = DataOf<SetSocketData>(job);
    // The post office may have stopped being active between the greeting and this job.
    if (!IsActive()) {
        SocketExtension::ShutdownAndClose(data->_socket);
        return;
    }
    auto client = _clientMgr->SetSocket(data->_socket, data->_isEditor);
    NotifyConnection(client, job);
}

// Opens the socket fully before publishing it in _udp under the lock, so senders never see one
// that is not yet bound. On failure _udp stays null and no receive job is started.
void PostOffice::InitializeUDPSocket()
{
    std::shared_ptr<net::Socket> udp;
    try {
        udp = net::Socket::Create(net::Socket::Kind::Udp);
        SocketExtension::EnableUDPBroadcast(udp);
        udp->Bind({net::NetworkScope::DatagramBindAddress(), _port});
        udp->SetSendTimeout(std::chrono::milliseconds(kSocketTimeoutMs));
    } catch (...) {
        LogOpenFailure(std::current_exception(), "the UDP port " + std::to_string(_port));
        // Null if creating the socket was what failed; SafeClose accepts that.
        SocketExtension::SafeClose(udp);
        std::lock_guard lock(_udpLock);
        _udp = nullptr;
        return;
    }
    {
        std::lock_guard lock(_udpLock);
        _udp = udp;
    }
    std::weak_ptr<PostOffice> self = weak_from_this();
    auto job = Job::CreateWithData(
        "UDP Receive", udp, [self](Job& j) { Receive(self, j); }, nullptr,
        [self](Job& j) {
            if (auto po = self.lock())
                po->TerminateReceive(j);
            else
                SocketExtension::SafeClose(DataOf<net::Socket>(j));
        });
    _longLastJobs.push_back(job);
    _jobMgr->RunLongLastingJob({job});
}

// Sends one byte to the own port so that a blocked ReceiveFrom returns, then closes the socket.
// Receive checks the terminate flag before it parses, so with the flag set the byte is not taken
// for a frame.
void PostOffice::TerminateReceive(Job& job)
{
    auto socket = DataOf<net::Socket>(job);
    if (_myIpEndpoint) {
        try {
            const uint8_t wake = 0;
            socket->SendTo(std::span<const uint8_t>(&wake, 1),
                           {net::NetworkScope::SendTarget(_myIpEndpoint->address), _myIpEndpoint->port});
        } catch (const net::SocketError&) {
        }
    }
    SocketExtension::SafeClose(socket);
    std::lock_guard lock(_udpLock);
    // Cleared only if it is still this job's socket; a newer one must stay.
    if (_udp == socket)
        _udp = nullptr;
}

// Each datagram has to hold one whole frame: unlike the TCP stream nothing is carried over, so a
// failed or incomplete frame is logged and dropped. An interrupted call ends the loop even without
// the terminate flag.
void PostOffice::Receive(const std::weak_ptr<PostOffice>& self, Job& job)
{
    auto socket = DataOf<net::Socket>(job);
    std::vector<uint8_t> buffer(kBufferSize);
    while (!job._terminate) {
        try {
            net::IPEndPoint from;
            const size_t n = socket->ReceiveFrom(buffer, from);
            if (job._terminate)
                return;
            auto frame = std::make_shared<NetworkData>();
            frame->ReceiveData(buffer.data(), 0, int(n));
            if (frame->IsFailed())
                L::e(kLinkChannel, "received invalid/partial udp packet. ignoring...");
            else if (!frame->IsDone())
                L::e(kLinkChannel, "received partial udp packet. ignoring...");
            else if (auto po = self.lock())
                po->StartDeserialize(std::move(frame), from);
        } catch (const net::SocketError& e) {
            if (job._terminate || e.ErrorCode() == net::SocketError::Interrupted)
                return;
            // Costs only this datagram, so the loop goes on at once.
            if (e.ErrorCode() == net::SocketError::MessageTooLong) {
                L::e(kLinkChannel, std::string(e.what()) + ". ignoring...");
                continue;
            }
            L::x(kLinkChannel, std::current_exception());
            // The pause keeps a lasting error from spinning the loop and flooding the log.
            job.SleepUnlessTerminated(100);
        }
    }
}

} // namespace zb
