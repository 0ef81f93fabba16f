/*
 * The constructor creates the server, and for HTTPS first writes a fresh certificate and key into
 * a folder of its own. The caller adds handlers through server() and then calls Start, which binds
 * a port, runs the listening loop on a thread and returns once that loop is running. The
 * destructor undoes this in reverse: stop, join, delete the folder.
 */
#pragma once
/// A real HTTP or HTTPS server on 127.0.0.1 and a free port, run on its own thread, for tests of the
/// request road. HTTPS uses a self-signed certificate made at start with OpenSSL.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <stdexcept>

#include <unistd.h>

#include <atomic>

namespace zb::test {

class LoopbackServer {
public:
    enum class Scheme { Http, Https };
    explicit LoopbackServer(Scheme scheme = Scheme::Http);
    ~LoopbackServer();

    // Handlers run on the server's threads, so what they capture must outlive the exchanges and
    // needs care when the test reads it meanwhile.
    httplib::Server& server() { return *_server; }
    /// Starts listening; call after the handlers are set.
    void Start();
    // 0 until Start has bound the port, so an Origin() taken earlier is of no use.
    int Port() const { return _port; }
    /// "http://127.0.0.1:PORT" (or https).
    std::string Origin() const;
    /// The self-signed certificate of an HTTPS server, as a PEM file.
    const std::filesystem::path& CertificateFile() const { return _cert; }

private:
    Scheme _scheme;
    // All three stay empty for plain HTTP; the destructor goes by `_dir` to tell whether there is
    // anything to delete.
    std::filesystem::path _dir, _cert, _key;
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;
};

namespace detail {

inline int NextId()
{
    // Together with the process id this keeps the folders of several servers apart, within one
    // test run and between parallel ones.
    static std::atomic<int> next{0};
    return next++;
}

inline void WriteSelfSigned(const std::filesystem::path& certFile, const std::filesystem::path& keyFile)
{
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    if (!key || !cert)
        throw std::runtime_error("OpenSSL could not make a key");
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from an hour ago to an hour ahead, so a small difference between clocks does not
    // matter.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // Issuer and subject are the same name, which is what makes the certificate self-signed.
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    // Clients match an IP address against this extension and not against the common name.
    X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1");
    X509_add_ext(cert, san, -1);
    X509_EXTENSION_free(san);
    // Signing comes last because the signature covers all the fields set above.
    X509_sign(cert, key, EVP_sha256());
    FILE* c = std::fopen(certFile.c_str(), "wb");
    FILE* k = std::fopen(keyFile.c_str(), "wb");
    PEM_write_X509(c, cert);
    PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(c);
    std::fclose(k);
    X509_free(cert);
    EVP_PKEY_free(key);
}

} // namespace detail

inline LoopbackServer::LoopbackServer(Scheme scheme) : _scheme(scheme)
{
    if (scheme == Scheme::Http) {
        _server = std::make_unique<httplib::Server>();
    } else {
        _dir = std::filesystem::temp_directory_path() /
               ("zb-tls-" + std::to_string(::getpid()) + "-" + std::to_string(detail::NextId()));
        std::filesystem::create_directories(_dir);
        _cert = _dir / "cert.pem";
        _key = _dir / "key.pem";
        detail::WriteSelfSigned(_cert, _key);
        // The files must exist by now, as the server loads them in its constructor.
        _server = std::make_unique<httplib::SSLServer>(_cert.c_str(), _key.c_str());
    }
    _server->set_tcp_nodelay(true);
}

inline LoopbackServer::~LoopbackServer()
{
    _server->stop();
    // Not joinable if Start was never called. A thread still joinable at destruction would end the
    // process.
    if (_thread.joinable())
        _thread.join();
    if (!_dir.empty())
        std::filesystem::remove_all(_dir);
}

inline void LoopbackServer::Start()
{
    // Binding here and not on the thread makes the port known, and a failure throwable, before
    // Start returns.
    _port = _server->bind_to_any_port("127.0.0.1");
    if (_port <= 0)
        throw std::runtime_error("no free port on loopback");
    _thread = std::thread([this] { _server->listen_after_bind(); });
    while (!_server->is_running()) // stop() before the loop runs would leave it running
        std::this_thread::yield();
}

inline std::string LoopbackServer::Origin() const
{
    return std::string(_scheme == Scheme::Http ? "http" : "https") + "://127.0.0.1:" + std::to_string(_port);
}

} // namespace zb::test
