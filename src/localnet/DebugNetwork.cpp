/*
 * Builds requests with replies on top of the one-way messages of a post office. A request is
 * serialized, stored in _requests under a number and sent; the other side decodes it, calls the
 * handler of its topic and sends back a record with the same number. HandleReply matches that
 * number to the stored record and fills it, while the requesting coroutine polls the record until
 * it is done or the time is up. Serialization runs on a background thread, and the coroutines
 * return to the main thread before they touch the tables, which therefore have no lock.
 */
#include "localnet/DebugNetwork.h"

#include <limits>
#include <typeinfo>

#include "framework/routines/ThreadSwitch.h"
#include "framework/util/L.h"
#include "localnet/JsonSerializer.h"
#include "platform/Clock.h"

namespace zb {
namespace {

// Every request and every reply travels under one of these two post office topics; the caller's
// own topic is carried inside the record.
constexpr const char* DEBUG_NETWORK_REQUEST = "dbn_request";
constexpr const char* DEBUG_NETWORK_REPLY = "dbn_reply";

std::shared_ptr<Bytes> BytesOf(const std::shared_ptr<ByteArray>& array)
{
    return array ? array->GetBytes() : nullptr;
}

bool HasBytes(const std::shared_ptr<ByteArray>& array)
{
    // Tells a failed decode from an empty message: a null value is an error only if there were
    // bytes to decode.
    return array && array->GetBytes() && !array->GetBytes()->empty();
}

std::shared_ptr<ByteArray> ArrayOf(std::shared_ptr<Bytes> bytes)
{
    return bytes ? std::make_shared<ByteArray>(std::move(bytes)) : nullptr;
}

bool SamePeer(const std::shared_ptr<IClient>& a, const std::shared_ptr<IClient>& b)
{
    if (a == b)
        return true;
    // Empty ids never match, so two peers without an id are equal only if they are the same
    // object.
    return a && b && !a->ID().empty() && a->ID() == b->ID();
}

} // namespace

std::shared_ptr<DebugNetwork::Data> DebugNetwork::Data::WireCopy() const
{
    // Holds only what the other side needs. The local result, peer, reply type and in-flight token
    // stay behind, and later changes to the record's own fields do not reach a message that still
    // waits to be sent. The byte array itself is shared, not copied.
    auto copy = std::make_shared<Data>();
    copy->_buffer = _buffer;
    copy->_error = _error;
    copy->_id = _id;
    copy->_topic = _topic;
    copy->_isDone = false;
    copy->_serializerData = _serializerData;
    return copy;
}

DebugNetwork::DebugNetwork() : _serializer(std::make_shared<JsonSerializer>()) {}

std::shared_ptr<DebugNetwork> DebugNetwork::Inst()
{
    return _defaultInstance;
}

void DebugNetwork::SetInst(std::shared_ptr<DebugNetwork> instance)
{
    _defaultInstance = std::move(instance);
}

void DebugNetwork::Configure(int port, int editorPort)
{
    // Read by Initialize, so a later call does not move a post office that already runs.
    _port = port;
    _editorPort = editorPort;
}

void DebugNetwork::Initialize(std::shared_ptr<zb::PostOffice> postOffice, std::shared_ptr<JobMgrInstance> jobMgr)
{
    _jobMgr = jobMgr ? std::move(jobMgr) : JobMgr::DefaultInstance();
    if (!postOffice) {
        std::string name = net::DeviceName();
        if (name == "<unknown>")
            name = net::DeviceModel();
        postOffice = PostOffice::Create(name, _port, true);
    }
    _postOffice = std::move(postOffice);
    // Subscribed before the search for hosts starts, so that the first peers found are reported
    // too.
    _postOffice->_onClientFound += {this, &DebugNetwork::HandleNewClientFound};
    _postOffice->_onConnected += {this, &DebugNetwork::HandleClientStateChanged};
    _postOffice->_onDisconnected += {this, &DebugNetwork::HandleClientStateChanged};
    _postOffice->FindRemoteHosts({_port, _editorPort});
    _postOffice->RegisterCallback(DEBUG_NETWORK_REQUEST, {this, &DebugNetwork::HandleRequest}, RegisteredType<Data>());
    _postOffice->RegisterCallback(DEBUG_NETWORK_REPLY, {this, &DebugNetwork::HandleReply}, RegisteredType<Data>());
    RegisterServerCallback<std::string>(ECHO_SERVER_TOPIC, {this, &DebugNetwork::EchoServer});
}

void DebugNetwork::Close()
{
    if (!_postOffice)
        return;
    // Unsubscribed before the shutdown, so the disconnects it causes no longer reach this object.
    // Clearing the pointer at the end makes a second Close do nothing.
    _postOffice->_onClientFound -= {this, &DebugNetwork::HandleNewClientFound};
    _postOffice->_onConnected -= {this, &DebugNetwork::HandleClientStateChanged};
    _postOffice->_onDisconnected -= {this, &DebugNetwork::HandleClientStateChanged};
    _postOffice->UnregisterCallback(DEBUG_NETWORK_REQUEST, {this, &DebugNetwork::HandleRequest});
    _postOffice->UnregisterCallback(DEBUG_NETWORK_REPLY, {this, &DebugNetwork::HandleReply});
    _postOffice->GetClientMgr().Shutdown();
    _postOffice->Shutdown();
    _postOffice = nullptr;
}

void DebugNetwork::Suspend()
{
    if (_postOffice)
        _postOffice->Suspend();
}

void DebugNetwork::Resume()
{
    if (_postOffice)
        _postOffice->Resume();
}

// Peer lists.

// A peer that is found is not connected yet: it changes no list, so that a flood of made-up peers
// costs the main thread little.
void DebugNetwork::HandleNewClientFound(const std::shared_ptr<IClient>&, bool isNew, const IError&)
{
    // An empty list means that peers are known but none is connected; no list at all means that
    // there are no peers.
    if (isNew && !_connectedClients)
        _connectedClients.emplace();
}

void DebugNetwork::HandleClientStateChanged(const std::shared_ptr<IClient>&, const IError&)
{
    if (!_postOffice || !_postOffice->HasClients()) {
        _connectedClients.reset();
        return;
    }
    // Rebuilt from the post office on each change instead of edited, so it cannot drift from the
    // real states.
    _connectedClients = _postOffice->GetConnectedClients(true);
}

// Handlers.

void DebugNetwork::RegisterServerCallback(const std::string& topic, ServerCallback callback, const TypeInfo* type)
{
    // The first handler stays; to replace it, unregister the topic first.
    if (_serverCallbacks.count(topic)) {
        L::e(kLinkChannel, "You cannot register multiple server callbacks for the same topic: " + topic);
        return;
    }
    _serverCallbacks[topic] = ServerData{std::move(callback), type};
}

void DebugNetwork::UnregisterServerCallback(const std::string& topic)
{
    _serverCallbacks.erase(topic);
}

void DebugNetwork::EchoServer(const std::shared_ptr<Handle>& handle, const Value& data)
{
    // DoHandleRequest catches and logs this exception and sends no reply, so the requester ends by
    // its time-out.
    if (!data.IsNull() && !data.String())
        throw std::invalid_argument("the echo request does not carry a text");
    Replay(handle, data);
}

// Requesting.

CoroutineHandle DebugNetwork::SendToClient(std::shared_ptr<IClient> client, std::string topic, Value data,
                                           const TypeInfo* replyDataType, ClientCallback onReply)
{
    // The arguments are moved into the coroutine, which keeps its own copies, because it runs on
    // after this call returns.
    return CoroutineMgr::StartCoroutine(
        DoSendToClient(std::move(client), std::move(topic), std::move(data), replyDataType, std::move(onReply)));
}

CoroutineHandle DebugNetwork::SendToAll(std::string topic, Value data, const TypeInfo* replyDataType,
                                        ClientCallback onReply)
{
    return CoroutineMgr::StartCoroutine(
        DoSendToAll(std::move(topic), std::move(data), replyDataType, std::move(onReply)));
}

Routine DebugNetwork::DoSendToClient(std::shared_ptr<IClient> client, std::string topic, Value data,
                                     const TypeInfo* replyDataType, ClientCallback onReply)
{
    std::shared_ptr<Bytes> bytes;
    std::string tag;
    co_yield SwitchToBackgroundThread(0, JobMgr::GameLogic, _jobMgr);
    bytes = _serializer->Serialize(data, tag);
    co_yield SwitchToMainThread();
    // A null value may give no bytes. Missing bytes for a real value cancel the request before it
    // takes a number.
    if (!bytes && !data.IsNull()) {
        L::e(kLinkChannel, "Failed to serialize data for " + topic + " the network request is canceled");
        co_return;
    }
    auto record = std::make_shared<Data>();
    record->_id = _sequence;
    // Taken on the main thread, so no two requests race for a number. After 2147483647 comes 0,
    // which avoids signed overflow.
    _sequence = _sequence == std::numeric_limits<int32_t>::max() ? 0 : _sequence + 1;
    record->_buffer = ArrayOf(bytes);
    record->_topic = topic;
    record->_client = client;
    record->_serializerData = tag;
    record->_replyDataType = replyDataType;
    // Stored before sending, so that the reply finds its record however soon it comes. Without a
    // post office nothing is sent, and the request ends by its time-out.
    _requests[record->_id] = record;
    if (_postOffice)
        _postOffice->Send(client, DEBUG_NETWORK_REQUEST, Value(std::shared_ptr<Reflected>(record->WireCopy())), true);
    const int64_t start = Clock::Current().UnixMillis();
    for (;;) {
        // TIME_OUT counts seconds and the clock milliseconds. The time is tested before _isDone,
        // so an answer first seen after the limit still counts as a time-out.
        if (Clock::Current().UnixMillis() - start >= int64_t(TIME_OUT) * 1000) {
            // The entry may be gone already, because a reply removes it before decoding. The
            // pointer test spares another request that holds the same number after a wrap.
            if (auto it = _requests.find(record->_id); it != _requests.end() && it->second == record)
                _requests.erase(it);
            CallOnReply(onReply, client, Value(), record, "network timeout");
            co_return;
        }
        if (!record->_isDone) {
            co_yield nullptr;
            continue;
        }
        // After an error the callback gets a null value, with the text in its error argument.
        CallOnReply(onReply, client, record->_error.empty() ? record->_data : Value(), record, "");
        co_return;
    }
}

void DebugNetwork::CallOnReply(const ClientCallback& onReply, const std::shared_ptr<IClient>& client,
                               const Value& returnedData, const std::shared_ptr<Data>& handle, const std::string& error)
{
    // An empty text keeps the error that the reply has already left in the record.
    if (!error.empty())
        handle->_error = error;
    // Sets the result of the running coroutine, so this method has to be called from inside one.
    // DoSendToAll reads that record from the handle.
    CoroutineMgr::SetReturnValue(handle);
    if (!onReply)
        return;
    try {
        auto callback = onReply;
        callback(client, returnedData, handle->_error);
    } catch (...) {
        L::x(kLinkChannel, std::current_exception());
    }
}

Routine DebugNetwork::DoSendToAll(std::string topic, Value data, const TypeInfo* replyDataType, ClientCallback onReply)
{
    const auto noClient = [&] {
        if (!onReply)
            return;
        try {
            auto callback = onReply;
            callback(nullptr, Value(), "No Client Available");
        } catch (...) {
            L::x(kLinkChannel, std::current_exception());
        }
    };
    // All requests start before the first one is awaited, so the total wait follows the slowest
    // peer, not the sum of all.
    std::vector<CoroutineHandle> handles;
    for (const auto& client :
         _postOffice ? _postOffice->GetConnectedClients(false) : std::vector<std::shared_ptr<IClient>>{})
        if (client->ClientState() == ClientState::Connected)
            handles.push_back(
                CoroutineMgr::StartCoroutine(DoSendToClient(client, topic, data, replyDataType, onReply)));
    if (handles.empty()) {
        noClient();
        co_return;
    }
    // Keeps the order of the handles. A request that was cancelled before it was sent leaves a
    // null entry.
    std::vector<std::shared_ptr<Data>> records(handles.size());
    for (size_t i = 0; i < handles.size(); ++i) {
        co_yield handles[i];
        records[i] = handles[i].ResultOr<std::shared_ptr<Data>>(nullptr);
    }
    CoroutineMgr::SetReturnValue(std::move(records));
}

// Serving.

void DebugNetwork::HandleRequest(const std::shared_ptr<IClient>& client, const Value& data, const IError& error)
{
    if (error.IsError()) {
        L::e(kLinkChannel, error.ErrorMessage());
        return;
    }
    auto record = std::dynamic_pointer_cast<Data>(data.Object());
    if (!record) {
        L::w(kLinkChannel, "a request without a record is dropped");
        return;
    }
    // The limit applies per id and address together. Requests without a peer share the empty key.
    const std::string peer = client ? client->ID() + "@" + client->PreferredAddress().ToString() : std::string();
    auto& count = _inFlight[peer];
    if (!count)
        count = std::make_shared<std::atomic<int>>(0);
    // The test comes before the increment, so exactly kMaxRequestsInFlight requests can be open;
    // the next one gets an error reply at once and starts no coroutine.
    if (count->load() >= kMaxRequestsInFlight) {
        if (!std::exchange(_busyLogged, true))
            L::w(kLinkChannel, "a peer asked for more than " + std::to_string(kMaxRequestsInFlight) +
                                   " requests at once; the further ones are refused");
        // The received record becomes the answer: it keeps its number, by which the requester
        // finds its own record.
        record->_error = "too many requests at once";
        record->_buffer = nullptr;
        record->_serializerData.clear();
        if (_postOffice)
            _postOffice->Send(client, DEBUG_NETWORK_REPLY, Value(std::shared_ptr<Reflected>(record->WireCopy())), true);
        return;
    }
    ++*count;
    // A shared_ptr calls its deleter even for a null pointer, so this one works as a token: the
    // count drops when the last reference to the record goes. A handler that keeps the handle to
    // answer later therefore still occupies a place. The captured pointer keeps the counter alive,
    // and it is atomic because the last reference may end on another thread.
    record->_inFlight = std::shared_ptr<void>(nullptr, [count](void*) { --*count; });
    CoroutineMgr::StartCoroutine(DoHandleRequest(client, std::move(record)));
}

Routine DebugNetwork::DoHandleRequest(std::shared_ptr<IClient> client, std::shared_ptr<Data> record)
{
    record->_client = client;
    const std::string topic = record->_topic;
    auto it = _serverCallbacks.find(topic);
    if (it == _serverCallbacks.end()) {
        record->_error = "failed to find the server callback: " + topic;
        L::e(kLinkChannel, record->_error);
        Replay(record, Value());
        co_return;
    }
    // Copied out, because the iterator must not be used after the thread switches: the handler may
    // be unregistered while they run.
    const TypeInfo* type = it->second._type;
    const auto bytes = BytesOf(record->_buffer);
    const std::string tag = record->_serializerData;
    Value decoded;
    co_yield SwitchToBackgroundThread(0, JobMgr::GameLogic, _jobMgr);
    decoded = _serializer->Deserialize(bytes, type, tag);
    co_yield SwitchToMainThread();
    if (HasBytes(record->_buffer) && decoded.IsNull()) {
        record->_error = "failed to deserialize data";
        L::e(kLinkChannel, record->_error);
        Replay(record, Value());
        co_return;
    }
    // Looked up again for that reason; a topic that lost its handler during the decoding is
    // answered with an error.
    it = _serverCallbacks.find(topic);
    if (it == _serverCallbacks.end() || !it->second._callback) {
        record->_error = "failed to find the server callback: " + topic;
        L::e(kLinkChannel, record->_error);
        Replay(record, Value());
        co_return;
    }
    try {
        // A copy, so a handler that unregisters its own topic does not destroy the function that
        // is running.
        auto callback = it->second._callback;
        // Nothing is sent when the handler returns: it answers by passing the record to Replay,
        // now or later.
        callback(record, decoded);
    } catch (...) {
        L::x(kLinkChannel, std::current_exception());
    }
}

void DebugNetwork::Replay(const std::shared_ptr<Handle>& handle, Value data)
{
    auto record = std::dynamic_pointer_cast<Data>(handle);
    // Only a handle that came from this class can be answered, since the reply needs the number
    // and the peer in its record.
    if (!record)
        throw std::bad_cast();
    CoroutineMgr::StartCoroutine(DoReply(std::move(record), std::move(data)));
}

Routine DebugNetwork::DoReply(std::shared_ptr<Data> record, Value data)
{
    record->_data = Value();
    std::shared_ptr<Bytes> bytes;
    std::string tag;
    co_yield SwitchToBackgroundThread(0, JobMgr::GameLogic, _jobMgr);
    bytes = _serializer->Serialize(data, tag);
    co_yield SwitchToMainThread();
    // Three cases: bytes are sent as they are, a null value goes out as a reply without a buffer,
    // and missing bytes for a real value become an error reply, so the requester need not wait for
    // its time-out.
    if (bytes || data.IsNull()) {
        record->_buffer = ArrayOf(bytes);
    } else {
        record->_error = "Failed to serialize data";
        record->_buffer = nullptr;
        tag.clear();
    }
    record->_serializerData = tag;
    if (_postOffice)
        _postOffice->Send(record->_client, DEBUG_NETWORK_REPLY, Value(std::shared_ptr<Reflected>(record->WireCopy())),
                          true);
}

// Answers.

void DebugNetwork::HandleReply(const std::shared_ptr<IClient>& client, const Value& data, const IError& error)
{
    auto received = std::dynamic_pointer_cast<Data>(data.Object());
    if (!received)
        return; // the request ends by its time-out
    // The error is turned into text here, because the reference is valid only during this call and
    // the coroutine runs on after it.
    CoroutineMgr::StartCoroutine(
        DoHandleReply(client, std::move(received), error.IsError() ? error.ErrorMessage() : std::string()));
}

Routine DebugNetwork::DoHandleReply(std::shared_ptr<IClient> client, std::shared_ptr<Data> received,
                                    std::string receiptError)
{
    // A number is missing when the request timed out or was answered before, so late and repeated
    // replies end here.
    auto it = _requests.find(received->_id);
    if (it == _requests.end()) {
        L::e(kLinkChannel,
             "request cannot be found... id: " + std::to_string(received->_id) + " topic: " + received->_topic);
        co_return;
    }
    std::shared_ptr<Data> local = it->second;
    // Tested before the entry is erased: a reply from the wrong peer leaves the request waiting
    // for the right one.
    if (!SamePeer(local->_client, client)) {
        L::e(kLinkChannel, "a reply from a peer that was not asked is dropped... id: " + std::to_string(received->_id));
        co_return;
    }
    // Erased before the decoding, so a second reply that arrives during it finds no request.
    _requests.erase(it);
    // Marks the record as done also if this coroutine ends early, for example by an exception, so
    // the requester stops polling.
    CoroutineMgr::RegisterCleanup(Cleanup([local] { local->_isDone = true; }));
    // An error from the other side ends the request without decoding; its text reaches the caller
    // through the record.
    if (!received->_error.empty()) {
        local->_error = received->_error;
        local->_isDone = true;
        co_return;
    }
    const auto bytes = BytesOf(received->_buffer);
    const TypeInfo* type = local->_replyDataType;
    const std::string tag = received->_serializerData;
    Value decoded;
    co_yield SwitchToBackgroundThread(0, JobMgr::GameLogic, _jobMgr);
    decoded = _serializer->Deserialize(bytes, type, tag);
    co_yield SwitchToMainThread();
    if (decoded.IsNull() && HasBytes(received->_buffer)) {
        local->_error = "failed to deserialize data";
    } else {
        local->_data = decoded;
        local->_error = receiptError;
        local->_client = client;
    }
    // Set last, because the polling coroutine reads _data and _error as soon as it sees this flag.
    local->_isDone = true;
}

} // namespace zb
