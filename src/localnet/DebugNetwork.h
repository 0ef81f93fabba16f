#pragma once
/// DebugNetwork: the request/reply service of the local network link, and its only user. At start
/// it opens a post office named after the device, broadcasts discovery to its own port and the
/// development editor's, and from then on answers requests from peers; it serves "echo".
///
/// A request is a Data record sent reliably on "dbn_request": an id, a server topic naming the
/// handler wanted on the other side, and a payload that JsonSerializer encoded. The serving side
/// decodes the payload to its handler's type, runs the handler on the main thread, and the
/// handler's answer goes back in the same record on "dbn_reply". The requester takes a reply only
/// from the peer it asked, decodes it to the type it asked for and completes the request's
/// routine; a request without an answer ends after 30 seconds with "network timeout". A peer has at
/// most kMaxRequestsInFlight requests served at once (from arrival until the answer is handed to the
/// link); one beyond is answered at once with the error "too many requests at once". Payloads
/// are encoded and decoded on GameLogic workers; everything else runs on the main thread.
#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/jobs/JobMgr.h"
#include "framework/reflection/Registration.h"
#include "framework/routines/CoroutineMgr.h"
#include "localnet/LinkValues.h"
#include "localnet/PostOffice.h"

namespace zb {

class DebugNetwork final : public std::enable_shared_from_this<DebugNetwork> {
public:
    static constexpr int PORT = 55558;
    static constexpr int PORT_EDITOR = 55559;
    static constexpr int TIME_OUT = 30;
    static constexpr const char* ECHO_SERVER_TOPIC = "echo";

    /// What a handler and a requester see of a request.
    class Handle {
    public:
        virtual ~Handle() = default;
        virtual std::string Error() const = 0;
        virtual const Value& Answer() const = 0;
        /// The decoded answer as T; nothing gives T's empty value, another kind throws.
        template <class T>
        T GetData() const
        {
            T out{};
            if (!Answer().IsNull() && !ValueTraits<T>::FromValue(Answer(), out))
                throw std::bad_cast();
            return out;
        }
    };

    /// The request record, for both directions. Six fields travel; the last three stay home.
    struct Data final : Reflected, Handle {
        static constexpr const char* kTypeName = "DebugNetwork+Data";
        static constexpr FieldMark kTypeMarks = FieldMark::Serializable;

        std::shared_ptr<ByteArray> _buffer;
        std::string _error;
        int32_t _id = 0;
        std::string _topic;
        bool _isDone = false;
        std::string _serializerData;

        std::shared_ptr<IClient> _client;
        const TypeInfo* _replyDataType = nullptr;
        Value _data;
        std::shared_ptr<void> _inFlight; ///< a received request counts for its peer while this lives

        template <class V>
        static void Describe(V& v)
        {
            v("_buffer", &Data::_buffer);
            v("_error", &Data::_error);
            v("_id", &Data::_id);
            v("_topic", &Data::_topic);
            v("_isDone", &Data::_isDone);
            v("_serializerData", &Data::_serializerData);
        }
        const TypeInfo& GetTypeInfo() const override { return *RegisteredType<Data>(); }
        std::string Error() const override { return _error; }
        const Value& Answer() const override { return _data; }
        /// The six wire fields in a new record.
        std::shared_ptr<Data> WireCopy() const;
    };

    using ClientCallback = Delegate<void(const std::shared_ptr<IClient>&, const Value&, const std::string&)>;
    using ServerCallback = Delegate<void(const std::shared_ptr<Handle>&, const Value&)>;
    struct ServerData {
        ServerCallback _callback;
        const TypeInfo* _type = nullptr;
    };

    DebugNetwork();

    /// The instance the app made at load; null before.
    static std::shared_ptr<DebugNetwork> Inst();
    static void SetInst(std::shared_ptr<DebugNetwork> instance);

    /// The ports a post office of its own opens and announces; tests set others.
    void Configure(int port, int editorPort);
    const std::shared_ptr<zb::PostOffice>& PostOffice() const { return _postOffice; }
    bool IsConnectedToAnyClient() const { return _connectedClients && !_connectedClients->empty(); }
    /// Connected peers other than the editor; nothing before the first peer event.
    const std::optional<std::vector<std::shared_ptr<IClient>>>& GetConnectedClients() const
    {
        return _connectedClients;
    }

    /// Its handle returns the request record (std::shared_ptr<Data>).
    CoroutineHandle SendToClient(std::shared_ptr<IClient> client, std::string topic, Value data,
                                 const TypeInfo* replyDataType, ClientCallback onReply = nullptr);
    /// Its handle returns the records (std::vector<std::shared_ptr<Data>>), in the order of the peers.
    CoroutineHandle SendToAll(std::string topic, Value data, const TypeInfo* replyDataType,
                              ClientCallback onReply = nullptr);
    template <class T>
    void RegisterServerCallback(const std::string& topic, ServerCallback callback)
    {
        RegisterServerCallback(topic, std::move(callback), TypeOf<T>());
    }
    void RegisterServerCallback(const std::string& topic, ServerCallback callback, const TypeInfo* type);
    void UnregisterServerCallback(const std::string& topic);
    /// Sends the answer of a request; the handle must be a request this service received.
    void Replay(const std::shared_ptr<Handle>& handle, Value data);
    void Suspend();
    void Resume();
    /// No post office: one of its own on the configured port, named after the device.
    void Initialize(std::shared_ptr<zb::PostOffice> postOffice = nullptr,
                    std::shared_ptr<JobMgrInstance> jobMgr = nullptr);
    /// Ends the post office's sockets and connections; for the end of the process.
    void Close();

private:
    void HandleRequest(const std::shared_ptr<IClient>& client, const Value& data, const IError& error);
    void HandleReply(const std::shared_ptr<IClient>& client, const Value& data, const IError& error);
    void HandleNewClientFound(const std::shared_ptr<IClient>& client, bool isNew, const IError& error);
    void HandleClientStateChanged(const std::shared_ptr<IClient>& client, const IError& error);
    void EchoServer(const std::shared_ptr<Handle>& handle, const Value& data);
    static void CallOnReply(const ClientCallback& onReply, const std::shared_ptr<IClient>& client,
                            const Value& returnedData, const std::shared_ptr<Data>& handle, const std::string& error);

    Routine DoSendToClient(std::shared_ptr<IClient> client, std::string topic, Value data,
                           const TypeInfo* replyDataType, ClientCallback onReply);
    Routine DoSendToAll(std::string topic, Value data, const TypeInfo* replyDataType, ClientCallback onReply);
    Routine DoHandleRequest(std::shared_ptr<IClient> client, std::shared_ptr<Data> record);
    Routine DoReply(std::shared_ptr<Data> record, Value data);
    Routine DoHandleReply(std::shared_ptr<IClient> client, std::shared_ptr<Data> received, std::string receiptError);

    std::shared_ptr<zb::PostOffice> _postOffice;
    std::map<std::string, ServerData> _serverCallbacks;
    std::map<int32_t, std::shared_ptr<Data>> _requests;
    std::map<std::string, std::shared_ptr<std::atomic<int>>> _inFlight; ///< by peer
    bool _busyLogged = false;
    std::shared_ptr<INetworkSerializer> _serializer;
    std::optional<std::vector<std::shared_ptr<IClient>>> _connectedClients;
    std::shared_ptr<JobMgrInstance> _jobMgr;
    int32_t _sequence = 0;
    int _port = PORT;
    int _editorPort = PORT_EDITOR;

    static inline std::shared_ptr<DebugNetwork> _defaultInstance;
};

} // namespace zb
