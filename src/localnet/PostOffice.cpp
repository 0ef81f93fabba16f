/*
 * Moves values between topics and sockets through jobs that carry their state in a shared data
 * object. An outgoing datagram becomes a SendData, is serialized and sent on a worker, and its end
 * handler starts the next waiting one, so _sendJob marks the sender as busy. An incoming frame is
 * decoded on a worker by its topic's type, then matched to a peer and delivered by HandleNewData.
 * Jobs hold the post office weakly and do nothing once it is gone. Suspend and Resume keep the
 * tables and peers; Shutdown is permanent.
 */
#include "localnet/PostOffice.h"

#include "framework/reflection/ReflectionUtil.h"
#include "framework/reflection/ValueConversion.h"
#include "framework/util/L.h"
#include "localnet/JsonSerializer.h"
#include "localnet/PostOfficeData.h"

namespace zb {

std::shared_ptr<PostOffice> PostOffice::Create(std::string machineName, int port, bool listenToBroadcast)
{
    return Create(std::move(machineName), port, false, listenToBroadcast, nullptr);
}

std::shared_ptr<PostOffice> PostOffice::Create(std::string machineName, int port, bool isEditor, bool listenToBroadcast,
                                               std::shared_ptr<JobMgrInstance> jobMgr)
{
    // Two steps are needed: Initialize calls weak_from_this, which yields an empty pointer until a
    // shared_ptr owns the object.
    std::shared_ptr<PostOffice> po(new PostOffice());
    po->Initialize(std::move(machineName), port, isEditor, listenToBroadcast, std::move(jobMgr));
    return po;
}

PostOffice::~PostOffice()
{
    CloseSockets();
}

void PostOffice::Initialize(std::string machineName, int port, bool isEditor, bool listenToBroadcast,
                            std::shared_ptr<JobMgrInstance> jobMgr)
{
    _port = port;
    _machineName = machineName;
    _broadcaster = std::make_unique<Broadcaster>(*this, machineName, port, isEditor, listenToBroadcast);
    // Shutdown removes this handler by the same object and method pair, so the two places must
    // stay alike.
    _broadcaster->_onRemoteClientFound += {this, &PostOffice::HandleFoundRemoteClient};
    _isEditor = isEditor;
    RegisterSerializer(DefaultSerializerType, std::make_shared<JsonSerializer>());
    _jobMgr = jobMgr ? std::move(jobMgr) : JobMgr::DefaultInstance();
    // Checked before the peer registry, which takes the job manager, and before any socket is
    // opened.
    if (!_jobMgr)
        throw std::logic_error("the post office needs a running job manager");
    _clientMgr = std::make_unique<ClientMgr>(weak_from_this(), _jobMgr);
    InitializeTCPIncomingSocket();
    InitializeUDPSocket();
    // Set last, so that Send and FindRemoteHosts are refused until the sockets have been set up.
    _isActive = true;
}

std::string PostOffice::MachineName() const
{
    return _isEditor ? "[E]" + _machineName : _machineName;
}

// Topics and serializers.

void PostOffice::RegisterCallback(const std::string& topic, TopicCallback callback, const TypeInfo* dataType)
{
    // Shutdown raises its flag under this same lock, so no topic can be added once the flag is up.
    std::lock_guard lock(_callbackLock);
    if (_isShutingDown) {
        L::e(kLinkChannel, "RegisterCallback gets canceled since postoffice is shutting down");
        return;
    }
    // The first registration fixes the topic's data type. Later ones must pass the same TypeInfo
    // pointer, null included, or they are refused and the existing handlers stay as they were.
    auto& entry = _callbackLookup[topic];
    if (!entry) {
        entry = std::make_shared<CallbackData>();
        entry->_topic = topic;
        entry->_dataType = dataType;
    }
    if (entry->_dataType != dataType) {
        L::e(kLinkChannel, "data types do not match");
        return;
    }
    entry->_callback += std::move(callback);
}

void PostOffice::UnregisterCallback(const std::string& topic, const TopicCallback& callback)
{
    std::lock_guard lock(_callbackLock);
    auto it = _callbackLookup.find(topic);
    if (it == _callbackLookup.end()) {
        L::e(kLinkChannel, "topic not found: " + topic);
        return;
    }
    it->second->_callback -= callback;
    // Dropping the entry with its last handler also forgets the data type, so the topic can then
    // be registered with another one.
    if (it->second->_callback.Count() == 0)
        _callbackLookup.erase(it);
}

// Called from decoding workers as well as the main thread. The shared pointer keeps the entry
// alive for the caller even if UnregisterCallback erases it from the table meanwhile.
std::shared_ptr<PostOffice::CallbackData> PostOffice::GetCallbackData(const std::string& topic)
{
    {
        std::lock_guard lock(_callbackLock);
        if (auto it = _callbackLookup.find(topic); it != _callbackLookup.end())
            return it->second;
    }
    L::w(kLinkChannel, MachineName() + "failed to find the callback: >" + topic + "<");
    return nullptr;
}

void PostOffice::RegisterSerializer(const std::string& serializerType, std::shared_ptr<INetworkSerializer> serializer)
{
    std::lock_guard lock(_serializerLock);
    // The first serializer wins; replacing one, "json" included, takes an UnregisterSerializer
    // first.
    if (_serializerLookup.count(serializerType)) {
        L::e(kLinkChannel, "Cannot register multiple serializer for the same type");
        return;
    }
    _serializerLookup[serializerType] = std::move(serializer);
}

void PostOffice::UnregisterSerializer(const std::string& serializerType)
{
    std::lock_guard lock(_serializerLock);
    _serializerLookup.erase(serializerType);
}

std::shared_ptr<INetworkSerializer> PostOffice::GetSerializer(const std::string& serializerType)
{
    {
        std::lock_guard lock(_serializerLock);
        if (auto it = _serializerLookup.find(serializerType); it != _serializerLookup.end())
            return it->second;
    }
    L::e(kLinkChannel, "failed to find the serializer: " + serializerType);
    return nullptr;
}

// Sending.

void PostOffice::Send(const std::shared_ptr<IClient>& iClient, const std::string& topic, Value data, bool reliable,
                      std::string serializerType)
{
    if (!IsActive()) {
        L::e(kLinkChannel, "Send is canceled since the postoffice is not active");
        return;
    }
    if (serializerType.empty())
        serializerType = DefaultSerializerType;
    // Only the link's own Client class can be sent to; a null pointer or another IClient
    // implementation ends in the error below.
    auto client = std::dynamic_pointer_cast<Client>(iClient);
    if (!client) {
        L::e(kLinkChannel, "Send needs a peer of this post office");
        return;
    }
    // Reliable data leaves through the peer's own connection and bypasses the datagram queue, so
    // nothing here orders the two kinds against each other.
    if (reliable) {
        client->StartSend(topic, std::move(data), std::move(serializerType));
        return;
    }
    auto udp = UdpSocket();
    if (!udp) {
        L::e(kLinkChannel, "UDP socket is null");
        return;
    }
    StartSend(udp, client, topic, std::move(data), serializerType);
}

void PostOffice::StartSend(const std::shared_ptr<net::Socket>& sender, const std::shared_ptr<Client>& client,
                           const std::string& topic, Value payload, const std::string& serializerType)
{
    if (!sender) {
        L::e(kLinkChannel, "sender is null");
        return;
    }
    auto data = std::make_shared<SendData>();
    data->_sender = sender;
    // Only the peer is stored; SendDatagram asks for its address when the job runs, so a datagram
    // that waited uses the address preferred at that moment.
    data->_client = client;
    data->_networkData = std::make_shared<NetworkData>(topic, serializerType, std::move(payload));
    RunSendJob(data, "UDP Send");
}

void PostOffice::StartSend(const net::IPEndPoint& endPoint, const std::string& topic, Value payload,
                           const std::string& serializerType)
{
    auto udp = UdpSocket();
    if (!udp) {
        L::e(kLinkChannel, "udp socket is null");
        return;
    }
    StartSend(udp, endPoint, topic, std::move(payload), serializerType, nullptr);
}

void PostOffice::StartSend(const std::shared_ptr<net::Socket>& sender, const net::IPEndPoint& endPoint,
                           const std::string& topic, Value payload, const std::string& serializerType,
                           Delegate<void(Job&)> onAfterSending)
{
    if (!sender) {
        L::e(kLinkChannel, "sender is null");
        return;
    }
    auto data = std::make_shared<SendData>();
    data->_sender = sender;
    data->_endPoint = endPoint;
    data->_networkData = std::make_shared<NetworkData>(topic, serializerType, std::move(payload));
    // Called by HandleSendEnd, whether or not the send succeeded; the job passed to it carries the
    // error. TerminateSend does not call it.
    data->_onAfterSending = std::move(onAfterSending);
    RunSendJob(data, "UPD Send");
}

void PostOffice::RunSendJob(const std::shared_ptr<SendData>& data, const char* name)
{
    // Stored in the data because a waiting send is started later by SendNext, which knows no name.
    data->_jobName = name;
    if (!_sendJob) {
        StartSendJob(data);
        return;
    }
    _waitingSends.Push(data, "datagrams");
}

void PostOffice::StartSendJob(const std::shared_ptr<SendData>& data)
{
    // A weak pointer, so that a queued or running job does not by itself keep the post office
    // alive.
    std::weak_ptr<PostOffice> self = weak_from_this();
    auto job = Job::CreateWithData(
        data->_jobName, data, [self](Job& j) { SendDatagram(self, j); },
        [self](Job& j) {
            if (auto po = self.lock())
                po->HandleSendEnd(j);
        },
        [self](Job& j) {
            if (auto po = self.lock())
                po->TerminateSend(j);
        });
    // Assigned before Run, because the end and terminate handlers recognise the current send by
    // comparing against this member.
    _sendJob = job;
    _jobMgr->Run(JobMgr::LocalNetwork, {job});
}

/// One datagram at a time: the next starts when the one before has ended.
void PostOffice::SendNext()
{
    if (_sendJob)
        return;
    if (auto next = _waitingSends.Next())
        StartSendJob(*next);
}

// Runs on a worker. Failures are recorded in the job instead of being thrown, so that
// HandleSendEnd still sees them and the queue moves on.
void PostOffice::SendDatagram(const std::weak_ptr<PostOffice>& self, Job& job)
{
    auto po = self.lock();
    auto data = std::any_cast<std::shared_ptr<SendData>>(job._data);
    if (!po || job._terminate)
        return;
    // An explicit end point takes precedence over the peer's address; with neither, the send fails
    // as an invalid config.
    std::optional<net::IPEndPoint> to = data->_endPoint;
    if (!to && data->_client) {
        const Address a = data->_client->PreferredAddress();
        to = net::IPEndPoint{a._ipAddress, a._port};
    }
    if (!data->_networkData || !data->_sender || !to) {
        job._error = "Invalid Config";
        L::e(kLinkChannel, job._error);
        return;
    }
    NetworkData& frame = *data->_networkData;
    auto serializer = po->GetSerializer(frame.SerializerType());
    if (!serializer) {
        job._error = "failed to find the serializer: " + frame.SerializerType();
        L::e(kLinkChannel, job._error);
        return;
    }
    std::string tag;
    const auto bytes = serializer->Serialize(frame._payload, tag);
    // Null bytes count as a failure only when there was something to serialize; a null payload is
    // sent as a frame without data.
    if (!bytes && !frame._payload.IsNull()) {
        job._error = "failed to serialize data...";
        L::e(kLinkChannel, job._error);
        return;
    }
    const auto out = frame.GetBytes(tag, bytes.get());
    // Taken after serializing and framing, so the lock covers just the socket call.
    std::lock_guard lock(po->_sendLock);
    try {
        // Thrown inside the try so that a frame that cannot be written is reported in the same way
        // as a socket error.
        if (!out)
            throw std::runtime_error("the frame could not be written");
        data->_sender->SendTo(*out, {net::NetworkScope::SendTarget(to->address), to->port});
    } catch (...) {
        job._error = "failed to send data";
        job._exception = std::current_exception();
    }
}

void PostOffice::HandleSendEnd(Job& job)
{
    auto data = std::any_cast<std::shared_ptr<SendData>>(job._data);
    // Runs while _sendJob is still set, so a datagram sent from inside this callback is queued
    // behind those already waiting. An exception is logged and must not escape, or the next send
    // would never start.
    if (data->_onAfterSending) {
        try {
            auto action = data->_onAfterSending;
            action(job);
        } catch (...) {
            L::x(kLinkChannel, std::current_exception());
        }
    }
    // A job that CloseSockets has already detached may still end later. Without this comparison it
    // could clear a newer send and let two run at once.
    if (_sendJob.get() == &job) {
        _sendJob = nullptr;
        SendNext();
    }
}

void PostOffice::TerminateSend(Job& job)
{
    // When CloseSockets terminates the job, the member is already empty, so this does not match
    // and no further send is started.
    if (_sendJob.get() == &job) {
        _sendJob = nullptr;
        SendNext();
    }
}

// Delivery.

void PostOffice::StartDeserialize(std::shared_ptr<NetworkData> networkData, std::shared_ptr<Client> client)
{
    auto data = std::make_shared<DeserializationData>();
    data->_networkData = std::move(networkData);
    data->_client = std::move(client);
    RunDecodeJob(std::move(data));
}

// For frames known only by their source address. The address is matched to a peer in
// HandleNewData, after decoding.
void PostOffice::StartDeserialize(std::shared_ptr<NetworkData> networkData, const net::IPEndPoint& endPoint)
{
    auto data = std::make_shared<DeserializationData>();
    data->_networkData = std::move(networkData);
    data->_ipEndPoint = endPoint;
    RunDecodeJob(std::move(data));
}

// Unlike sends, decode jobs are not chained: nothing here makes one frame wait for the frame
// before it.
void PostOffice::RunDecodeJob(std::shared_ptr<DeserializationData> data)
{
    std::weak_ptr<PostOffice> self = weak_from_this();
    _jobMgr->Run(JobMgr::LocalNetwork,
                 {Job::CreateWithData(
                     "PostOffice Deserialize", std::move(data), [self](Job& j) { Deserialize(self, j); },
                     [self](Job& j) {
                         if (auto po = self.lock())
                             po->HandleNewData(j);
                     })});
}

void PostOffice::Deserialize(const std::weak_ptr<PostOffice>& self, Job& job)
{
    auto po = self.lock();
    auto data = std::any_cast<std::shared_ptr<DeserializationData>>(job._data);
    if (!po)
        return;
    NetworkData& frame = *data->_networkData;
    // Looked up before decoding, since the entry supplies the expected type; a topic without
    // handlers is not decoded at all.
    auto entry = po->GetCallbackData(frame.Topic());
    if (!entry) {
        job._error = "Failed to find handler for " + frame.Topic();
        L::e(kLinkChannel, job._error);
        return;
    }
    auto serializer = po->GetSerializer(frame.SerializerType());
    if (!serializer) {
        job._error = "failed to find serializer: " + frame.SerializerType();
        return;
    }
    // A frame without data is valid: the payload stays null and no error is set, which is how
    // handlers tell it from a failed decode.
    if (!frame.Buffer())
        return;
    frame._payload = serializer->Deserialize(frame.Buffer(), entry->_dataType, frame.SerializerData());
    if (frame._payload.IsNull()) {
        job._error = "failed to deserialize data";
        return;
    }
    // A tag can name another encoding than the topic's: such a value is not for its handlers.
    const TypeInfo* actual = ReflectionUtil::RuntimeType(frame._payload);
    // A topic registered with a null type or with the object type accepts whatever was decoded.
    // Otherwise a mismatch is turned back into a null value with an error, so handlers do not see
    // a value of a foreign type.
    if (entry->_dataType && entry->_dataType != &TypeRegistry::Get().ObjectType() &&
        !entry->_dataType->IsAssignableFrom(actual)) {
        frame._payload = Value();
        job._error = "failed to deserialize data";
    }
}

// Also reached after a failed decode: handlers then get a null payload and the job holding the
// error.
void PostOffice::HandleNewData(Job& job)
{
    auto data = std::any_cast<std::shared_ptr<DeserializationData>>(job._data);
    NetworkData& frame = *data->_networkData;
    std::shared_ptr<IClient> sender = data->_client;
    if (!sender && data->_ipEndPoint) {
        sender = _clientMgr->GetClientByIP(*data->_ipEndPoint, true);
        // Discovery has to hear from machines not yet registered, so a temporary peer carrying
        // just the address stands in for the sender. It is not added to the registry here. On
        // other topics a datagram from an unknown address is dropped below.
        if (!sender && frame.Topic() == Broadcaster::BroadcastTopic)
            sender = std::make_shared<Client>(data->_ipEndPoint->address, _jobMgr);
    }
    if (!sender)
        return;
    // Looked up again because the topic may have been unregistered while the frame was being
    // decoded.
    auto entry = GetCallbackData(frame.Topic());
    if (!entry)
        return;
    try {
        entry->_callback.Call(sender, frame._payload, job);
    } catch (...) {
        L::x(kLinkChannel, std::current_exception());
    }
}

// Peers and events.

std::vector<std::shared_ptr<IClient>> PostOffice::GetClients() const
{
    auto clients = _clientMgr->GetClients();
    // Copies the pointers into a new list of the interface type, so a caller may connect,
    // disconnect or clear peers while walking it.
    return {clients.begin(), clients.end()};
}

std::vector<std::shared_ptr<IClient>> PostOffice::GetConnectedClients(bool excludeEditor) const
{
    auto clients = _clientMgr->GetConnectedClients(excludeEditor);
    return {clients.begin(), clients.end()};
}

void PostOffice::ClearKnownClients()
{
    _clientMgr->Clear();
}

void PostOffice::Connect(const std::shared_ptr<IClient>& iClient)
{
    if (auto client = std::dynamic_pointer_cast<Client>(iClient))
        client->Connect();
}

void PostOffice::Disconnect(const std::shared_ptr<IClient>& iClient)
{
    auto client = std::dynamic_pointer_cast<Client>(iClient);
    if (!client)
        return;
    client->Disconnect();
    // Raised here with an empty error, directly after the call and whether or not the peer was
    // connected.
    _onDisconnected.Call(iClient, Error());
}

void PostOffice::HandleFoundRemoteClient(const Broadcaster::BroadcastData& data, const IError& error)
{
    bool isNew = false;
    auto client = _clientMgr->AddOrUpdateClient(isNew, data._machineName, data._guid, data._isEditor, data._listenPort,
                                                data._remoteIP);
    // Raised for each discovery answer, including those from known peers; isNew, filled in by the
    // registry above, tells them apart.
    _onClientFound.Call(client, isNew, error);
}

void PostOffice::NotifyConnection(const std::shared_ptr<Client>& client, const IError& error)
{
    if (!client)
        return;
    // Raised before receiving starts, so handlers can prepare for the peer before its receive loop
    // is started here.
    _onConnected.Call(client, error);
    client->StartReceive();
}

void PostOffice::NotifyDisconnection(const std::shared_ptr<Client>& client, const IError& error)
{
    if (client)
        _onDisconnected.Call(client, error);
}

// Lifecycle.

void PostOffice::FindRemoteHosts(const std::vector<int>& ports)
{
    if (!IsActive() || !_broadcaster) {
        L::e(kLinkChannel, "FindRemoteHosts canceled since PostOffice is not active");
        return;
    }
    _broadcaster->FindRemoteHosts(ports);
}

void PostOffice::StartListeningToBroadcast()
{
    // The broadcaster is gone after Shutdown, and the call then does nothing.
    if (!_broadcaster)
        return;
    if (_broadcaster->IsListening()) {
        L::w(kLinkChannel, "it's already listening to broadcast messages");
        return;
    }
    _broadcaster->SetListening(true);
}

void PostOffice::Suspend()
{
    // Cleared first, so that sends are refused while the rest is being stopped. The broadcaster,
    // peers, topics and serializers stay in place for Resume.
    _isActive = false;
    if (_broadcaster)
        _broadcaster->Suspend();
    _clientMgr->Suspend();
    CloseSockets();
}

void PostOffice::CloseSockets()
{
    // The waiting datagrams are discarded, not kept for Resume. Emptying the queue first leaves
    // nothing for a late end handler to start.
    _waitingSends.Clear();
    // The member is emptied before Terminate is called, so a terminate handler running inside that
    // call finds no current send. The job list below is moved out likewise, and changes to the
    // member cannot disturb the loop.
    if (JobPtr job = std::exchange(_sendJob, nullptr))
        job->Terminate();
    for (const JobPtr& job : std::exchange(_longLastJobs, {}))
        job->Terminate();
}

void PostOffice::Resume()
{
    // Does nothing when already active, which avoids opening the sockets twice, or after Shutdown,
    // whose flag is never reset.
    if (IsActive() || _isShutingDown)
        return;
    // The sockets come back before discovery and the peers, and the active flag is set last, as in
    // Initialize.
    InitializeTCPIncomingSocket();
    InitializeUDPSocket();
    if (_broadcaster && _broadcaster->IsSuspended())
        _broadcaster->Resume();
    _clientMgr->Resume();
    _isActive = true;
}

void PostOffice::Shutdown()
{
    {
        // The scope ends before UnregisterCallback, which takes the same non-recursive mutex and
        // would otherwise deadlock.
        std::lock_guard lock(_callbackLock);
        _isShutingDown = true;
    }
    if (_broadcaster) {
        // Both handlers must be removed before the reset: this one is identified by the
        // broadcaster's pointer, and a handler left in the table would refer to a destroyed
        // object.
        UnregisterCallback(Broadcaster::BroadcastTopic, {_broadcaster.get(), &Broadcaster::HandleBroadcastMessage});
        _broadcaster->_onRemoteClientFound -= {this, &PostOffice::HandleFoundRemoteClient};
        _broadcaster.reset();
    }
    CloseSockets();
}

std::shared_ptr<net::Socket> PostOffice::UdpSocket() const
{
    // Guards the pointer, not the socket's use. The returned copy keeps the socket object alive
    // for the caller even if the member is replaced meanwhile.
    std::lock_guard lock(_udpLock);
    return _udp;
}

} // namespace zb
