/*
 * Carries one peer's connection through three kinds of job: connect, receive and send. Each job's
 * worker blocks on the network and leaves its outcome in the job or in a small state object; the
 * end handler then changes the peer. A finished attempt flows from DoConnect through
 * HandleConnected to SetSocket, received frames go from ReceiveLoop to the post office, and
 * outgoing frames pass through one send job at a time. A job counts as current only while the
 * matching member still points to it, so whoever replaces or ends a job must clear that member
 * first.
 */
#include "localnet/Client.h"

#include <algorithm>

#include "framework/util/L.h"
#include "localnet/LinkConstants.h"
#include "localnet/PostOffice.h"
#include "localnet/SocketExtension.h"

namespace zb {

// Shared by the worker, the terminate handler and the end handler. The worker publishes its socket
// here before it blocks, and HandleConnected takes it out again, which decides who closes it.
struct Client::ConnectState {
    std::mutex lock;
    std::shared_ptr<net::Socket> socket; ///< the attempt's own socket
};

// Needs no lock: the socket is written before the job exists and only read after that.
struct Client::ReceiveState {
    std::shared_ptr<net::Socket> socket; ///< the loop's own socket, set before it starts
};

// Lives from StartSend until its job ends, so a frame that waits in the queue already has its
// state but no socket yet.
struct Client::SendState {
    std::shared_ptr<NetworkData> frame;
    std::mutex lock;
    std::shared_ptr<net::Socket> socket; ///< the connection the frame goes out on
};

namespace {

// The cast matches the stored type exactly, so a job must be created with a std::shared_ptr to the
// very type asked for here. Another type gives null instead of an exception.
template <class T>
std::shared_ptr<T> DataOf(Job& job)
{
    auto* p = std::any_cast<std::shared_ptr<T>>(&job._data);
    return p ? *p : nullptr;
}

} // namespace

Client::Client(std::string id, std::string name, std::string guid, std::weak_ptr<PostOffice> postOffice,
               std::shared_ptr<JobMgrInstance> jobMgr, bool isEditor)
    : _id(std::move(id)),
      _name(std::move(name)),
      _guid(std::move(guid)),
      _isEditor(isEditor),
      _jobMgr(std::move(jobMgr)),
      _postOffice(std::move(postOffice))
{}

Client::Client(net::IPv4Address ipAddress, std::shared_ptr<JobMgrInstance> jobMgr) : _jobMgr(std::move(jobMgr))
{
    _addresses.push_back({ipAddress, -1});
}

Address Client::PreferredAddress() const
{
    std::lock_guard lock(_addressesLock);
    // With an empty list even the default index 0 is out of range (0 >= 0), so a peer without
    // addresses yields a default Address.
    if (_preferredIPIndex < 0 || _preferredIPIndex >= int(_addresses.size()))
        return {};
    return _addresses[size_t(_preferredIPIndex)];
}

int Client::PreferredIPIndex() const
{
    std::lock_guard lock(_addressesLock);
    return _preferredIPIndex;
}

void Client::SetPreferredIPIndex(int index)
{
    std::lock_guard lock(_addressesLock);
    if (index < 0 || index >= int(_addresses.size())) {
        L::e(kLinkChannel, "index out of bound");
        return;
    }
    // The index is a position in the sorted list, not a fixed address: with index 0, an address
    // that later sorts to the front becomes the preferred one.
    _preferredIPIndex = index;
}

int Client::AddressCount() const
{
    std::lock_guard lock(_addressesLock);
    return int(_addresses.size());
}

std::vector<std::string> Client::GetAddressStrings() const
{
    std::lock_guard lock(_addressesLock);
    if (_addresses.empty())
        return {"N/A"};
    std::vector<std::string> out;
    for (const Address& a : _addresses)
        out.push_back(a._ipAddress.ToString());
    return out;
}

void Client::AddAddressIfNotExist(net::IPv4Address ipAddress, int port)
{
    std::lock_guard lock(_addressesLock);
    // The same IP with another port is a separate entry, so AddressCount can exceed the number of
    // distinct IPs.
    const Address address{ipAddress, port};
    if (std::find(_addresses.begin(), _addresses.end(), address) != _addresses.end())
        return;
    _addresses.push_back(address);
    // Sorting happens under the same lock as the insert, so a worker that asks for the preferred
    // address sees the list either before or after the change.
    std::sort(_addresses.begin(), _addresses.end(), [](const Address& a, const Address& b) {
        return SocketExtension::IsPreferred(a.ToString(), b.ToString());
    });
}

void Client::SetSocket(std::shared_ptr<net::Socket> socket)
{
    try {
        // Must stay outside the lock taken below: CloseSocket locks _socketLock itself, and a
        // std::mutex cannot be locked twice by one thread.
        CloseSocket();
        SetState(zb::ClientState::Connected);
        // Stays true after a disconnect; ClientMgr uses it to keep such a peer when it trims those
        // that never connected.
        _everConnected = true;
        if (socket)
            socket->SetSendTimeout(std::chrono::milliseconds(kSocketTimeoutMs));
        std::lock_guard lock(_socketLock);
        _socket = std::move(socket);
    } catch (...) {
        L::x(kLinkChannel, std::current_exception());
    }
}

std::shared_ptr<net::Socket> Client::GetSocket() const
{
    // The caller gets its own reference, so the socket object outlives a replacement, although it
    // may be closed at any moment.
    std::lock_guard lock(_socketLock);
    return _socket;
}

void Client::CloseSocket()
{
    // The socket is moved out under the lock and closed after it, so workers that ask for the
    // socket do not wait for the shutdown.
    std::shared_ptr<net::Socket> old;
    {
        std::lock_guard lock(_socketLock);
        old = std::move(_socket);
        _socket = nullptr;
    }
    SocketExtension::ShutdownAndClose(old);
}

// Lets a job close its own connection without touching a newer one. Comparing and clearing happen
// under one lock; otherwise a socket set in between would be lost. Returns false for null or for a
// socket that is no longer the peer's.
bool Client::CloseSocketIf(const std::shared_ptr<net::Socket>& socket)
{
    {
        std::lock_guard lock(_socketLock);
        if (!socket || _socket != socket)
            return false;
        _socket = nullptr;
    }
    SocketExtension::ShutdownAndClose(socket);
    return true;
}

bool Client::SocketIs(const std::shared_ptr<net::Socket>& socket) const
{
    std::lock_guard lock(_socketLock);
    return _socket == socket;
}

void Client::Disconnect()
{
    CloseSocket();
    // Emptied before the send job ends, so no waiting frame is left to start after it.
    _waitingSends.Clear();
    // Each member is cleared before Terminate, so the job's handlers no longer find it current:
    // HandleConnected then only closes its socket, and TerminateSend starts no further frame.
    for (JobPtr* job : {&_connectJob, &_receiveJob, &_sendJob})
        if (JobPtr j = std::exchange(*job, nullptr))
            j->Terminate();
    SetState(zb::ClientState::Disconnected);
    _isSuspended = false;
}

void Client::Suspend()
{
    // Only a connected peer is marked, so Resume does not connect peers that had no connection
    // before.
    if (ClientState() != zb::ClientState::Connected)
        return;
    Disconnect();
    // Set after Disconnect, which resets the flag.
    _isSuspended = true;
}

void Client::Resume()
{
    if (!_isSuspended)
        return;
    _isSuspended = false;
    Connect();
}

// Connection attempts.

void Client::Connect()
{
    // The state alone is not enough: a peer marked Connected whose socket has dropped may start a
    // new attempt.
    if (ClientState() == zb::ClientState::Connected) {
        const auto socket = GetSocket();
        if (socket && socket->IsConnected()) {
            L::w(kLinkChannel, "already connected: " + _name);
            return;
        }
    }
    if (_connectJob || ClientState() == zb::ClientState::Connecting) {
        L::e(kLinkChannel, "there is previous connecting job running");
        return;
    }
    // Set before the job runs, so a second Connect call is refused from here on.
    SetState(zb::ClientState::Connecting);
    // The peer holds the job and the job holds these callbacks; a strong pointer here would form a
    // cycle that keeps both alive.
    std::weak_ptr<Client> self = weak_from_this();
    auto job = Job::CreateWithData(
        "TCP Connect", std::make_shared<ConnectState>(), [self](Job& j) { DoConnect(self, j); },
        [self](Job& j) {
            if (auto c = self.lock())
                c->HandleConnected(j);
        },
        &Client::TerminateConnected);
    // Stored before Run, because HandleConnected recognises the current attempt by this pointer.
    _connectJob = job;
    _jobMgr->Run(JobMgr::LocalNetwork, {job});
}

void Client::DoConnect(const std::weak_ptr<Client>& self, Job& job)
{
    auto client = self.lock();
    auto state = DataOf<ConnectState>(job);
    if (!client || job._terminate)
        return;
    // If the peer got a live connection in the meantime, the attempt ends with no socket in its
    // state, and HandleConnected keeps that connection. A dead one is closed only if it is still
    // the peer's.
    if (auto current = client->GetSocket()) {
        if (current->IsConnected())
            return;
        client->CloseSocketIf(current);
    }
    const auto postOffice = client->_postOffice.lock();
    const bool editor = postOffice && postOffice->IsEditor();
    auto socket = net::Socket::Create(net::Socket::Kind::Tcp);
    socket->SetSendTimeout(std::chrono::milliseconds(kSocketTimeoutMs));
    const Address address = client->PreferredAddress();
    {
        // The flag is read and the socket published under the lock that TerminateConnected takes,
        // so a cancel that comes later finds the socket and can close it.
        std::lock_guard lock(state->lock);
        if (job._terminate)
            return;
        state->socket = socket;
    }
    // The job's limit is half of the limit given to Connect below, so it is the one that runs out
    // first.
    job._timeoutInMS = kSocketTimeoutMs;
    try {
        socket->Connect({address._ipAddress, address._port}, std::chrono::milliseconds(2 * kSocketTimeoutMs));
    } catch (...) {
        job._error = "failed to connect";
        job._exception = std::current_exception();
        return;
    }
    try {
        // The first byte on a new connection says who connects: 1 for an editor, 0 otherwise, also
        // when the post office is already gone.
        const uint8_t greeting = editor ? 1 : 0;
        socket->Send(std::span<const uint8_t>(&greeting, 1));
    } catch (...) {
        // The connection stood but the greeting failed. Emptying the state makes HandleConnected
        // take the path of a failed attempt.
        SocketExtension::ShutdownAndClose(socket);
        std::lock_guard lock(state->lock);
        state->socket = nullptr;
        job._error = "failed to send prot";
        job._exception = std::current_exception();
    }
}

// Settles the attempt. The socket leaves the state first, so from here this method alone either
// hands it to the peer or closes it.
void Client::HandleConnected(Job& job)
{
    auto state = DataOf<ConnectState>(job);
    std::shared_ptr<net::Socket> socket;
    {
        std::lock_guard lock(state->lock);
        socket = std::exchange(state->socket, nullptr);
    }
    if (_connectJob.get() != &job) {
        SocketExtension::ShutdownAndClose(socket); // cancelled: the peer has moved on
        return;
    }
    // Cleared before the post office is told, so a subscriber that calls Connect is not refused
    // because of this finished job.
    _connectJob = nullptr;
    if (socket && socket->IsConnected() && !job._terminate) {
        SetSocket(socket);
        if (auto postOffice = _postOffice.lock())
            postOffice->NotifyConnection(shared_from_this(), job);
        return;
    }
    SocketExtension::ShutdownAndClose(socket);
    const auto current = GetSocket();
    if (current && current->IsConnected()) {
        SetState(zb::ClientState::Connected); // connected meanwhile: the attempt changes nothing
        return;
    }
    SetState(zb::ClientState::Disconnected);
    if (job.IsTimeouted())
        L::e(kLinkChannel, "Connection Timeout");
    else if (job._exception)
        L::x(kLinkChannel, job._exception);
    if (auto postOffice = _postOffice.lock())
        postOffice->NotifyDisconnection(shared_from_this(), job);
}

void Client::TerminateConnected(Job& job)
{
    auto state = DataOf<ConnectState>(job);
    std::lock_guard lock(state->lock);
    SocketExtension::ShutdownAndClose(state->socket);
}

// The receive loop.

void Client::StartReceive()
{
    const auto socket = GetSocket();
    if (!socket)
        return;
    if (_receiveJob) {
        // There is one loop per socket: a second start on the same socket is refused, while a loop
        // on an older socket is ended and a new one takes over.
        auto running = DataOf<ReceiveState>(*_receiveJob);
        if (running && running->socket == socket) {
            L::e(kLinkChannel, "receive job is already running");
            return;
        }
        std::exchange(_receiveJob, nullptr)->Terminate(); // its connection was replaced
    }
    auto state = std::make_shared<ReceiveState>();
    state->socket = socket;
    std::weak_ptr<Client> self = weak_from_this();
    auto job = Job::CreateWithData(
        "TCP Receive", state, [self](Job& j) { DoReceive(self, j); },
        [self](Job& j) {
            if (auto c = self.lock())
                c->HandleReceiveEnd(j);
        },
        &Client::TerminateReceive);
    _receiveJob = job;
    // The loop lasts as long as its connection, so it does not go to the LocalNetwork jobs that
    // connects and sends use.
    _jobMgr->RunLongLastingJob({job});
}

void Client::DoReceive(const std::weak_ptr<Client>& self, Job& job)
{
    auto state = DataOf<ReceiveState>(job);
    auto client = self.lock();
    if (!client)
        return;
    try {
        client->ReceiveLoop(job, *state);
    } catch (...) {
        // Closing the socket is how a blocked read is ended, so an exception after termination is
        // expected and is not recorded.
        if (job._terminate)
            return;
        job._exception = std::current_exception();
        client->CloseSocketIf(state->socket);
    }
}

void Client::ReceiveLoop(Job& job, ReceiveState& state)
{
    const auto& socket = state.socket;
    // Lives as long as the loop, so one reader sees the bytes of this connection in order, however
    // they are split over reads.
    StreamFrameReader reader;
    std::vector<uint8_t> buffer(kBufferSize);
    auto postOffice = _postOffice;
    auto self = shared_from_this();
    const auto stillOurs = [&] { return SocketIs(socket) && !job._terminate; };
    int emptyReads = 0;
    while (!job._terminate && socket->IsConnected() && SocketIs(socket)) {
        const size_t n = socket->Receive(buffer);
        if (n == 0) {
            if (emptyReads == 0)
                L::w(kLinkChannel, "received zero bytes: 0 from " + _name);
            // A run of 100 empty reads sleeps 300 ms each, about 30 seconds in total; the 101st
            // ends the job. One read with data starts the count again.
            if (++emptyReads >= 101) {
                job.Terminate();
                return;
            }
            job.SleepUnlessTerminated(300);
            continue;
        }
        emptyReads = 0;
        reader.Feed(
            buffer.data(), int(n),
            [&](std::shared_ptr<NetworkData> frame) {
                if (auto po = postOffice.lock())
                    po->StartDeserialize(std::move(frame), self);
            },
            stillOurs);
    }
}

void Client::HandleReceiveEnd(Job& job)
{
    auto state = DataOf<ReceiveState>(job);
    if (_receiveJob.get() == &job)
        _receiveJob = nullptr;
    // This also fails when DoReceive has already closed the socket after an error. Then there is
    // neither a socket nor an attempt, and the peer still becomes Disconnected below.
    if (!CloseSocketIf(state->socket)) {
        // Replaced by another connection, or a new attempt runs: that one decides the state.
        if (GetSocket() || _connectJob)
            return;
    }
    SetState(zb::ClientState::Disconnected);
    if (auto postOffice = _postOffice.lock())
        postOffice->NotifyDisconnection(shared_from_this(), job);
}

void Client::TerminateReceive(Job& job)
{
    SocketExtension::ShutdownAndClose(DataOf<ReceiveState>(job)->socket);
}

// Reliable sends.

void Client::StartSend(std::string topic, Value payload, std::string serializerType)
{
    auto state = std::make_shared<SendState>();
    // The payload is serialized later, on the worker, so an object it shares with the caller must
    // not change until then.
    state->frame = std::make_shared<NetworkData>(std::move(topic), std::move(serializerType), std::move(payload));
    if (!_sendJob) {
        StartSendJob(std::move(state));
        return;
    }
    _waitingSends.Push(std::move(state), "frames to " + _name);
}

void Client::StartSendJob(std::shared_ptr<SendState> state)
{
    std::weak_ptr<Client> self = weak_from_this();
    auto job = Job::CreateWithData(
        "TCP Send", std::move(state), [self](Job& j) { DoSend(self, j); },
        [self](Job& j) {
            if (auto c = self.lock())
                c->HandleSendEnd(j);
        },
        [self](Job& j) {
            if (auto c = self.lock())
                c->TerminateSend(j);
        });
    _sendJob = job;
    _jobMgr->Run(JobMgr::LocalNetwork, {job});
}

void Client::SendNext()
{
    if (_sendJob)
        return;
    if (auto next = _waitingSends.Next())
        StartSendJob(std::move(*next));
}

void Client::DoSend(const std::weak_ptr<Client>& self, Job& job)
{
    auto state = DataOf<SendState>(job);
    auto client = self.lock();
    if (!client || job._terminate)
        return;
    // Fetched when the job runs, not when the frame was queued, so a frame that waited goes out on
    // the connection of that moment.
    const auto socket = client->GetSocket();
    if (!socket) {
        job._error = "cannot send data when it's not connected";
        return;
    }
    {
        std::lock_guard lock(state->lock);
        state->socket = socket;
    }
    auto postOffice = client->_postOffice.lock();
    NetworkData& frame = *state->frame;
    auto serializer = postOffice ? postOffice->GetSerializer(frame.SerializerType()) : nullptr;
    // Failures up to the serialization have written nothing, so they cost only this frame and
    // leave the connection open.
    if (!serializer) {
        job._error = "failed to find the serializer: " + frame.SerializerType();
        return;
    }
    std::string tag;
    const auto bytes = serializer->Serialize(frame._payload, tag);
    if (!bytes) {
        job._error = "failed to serialize data...";
        return;
    }
    try {
        const auto out = frame.GetBytes(tag, bytes.get());
        if (!out)
            throw std::runtime_error("the frame could not be written");
        socket->Send(*out);
    } catch (...) {
        job._error = "failed to send data";
        job._exception = std::current_exception();
        client->CloseSocketIf(socket); // a half-written frame would garble every later one
    }
}

// Closing the connection frees a blocked send. The socket is null if the worker had not reached it
// yet; CloseSocketIf then does nothing, and the queue still moves on.
void Client::TerminateSend(Job& job)
{
    auto state = DataOf<SendState>(job);
    std::shared_ptr<net::Socket> socket;
    {
        std::lock_guard lock(state->lock);
        socket = state->socket;
    }
    CloseSocketIf(socket);
    if (_sendJob.get() == &job) {
        _sendJob = nullptr;
        SendNext();
    }
}

void Client::HandleSendEnd(Job& job)
{
    // After TerminateSend the member is null or holds the next job, so this test keeps one frame's
    // end from advancing the queue twice.
    if (_sendJob.get() == &job) {
        _sendJob = nullptr;
        SendNext();
    }
}

} // namespace zb
