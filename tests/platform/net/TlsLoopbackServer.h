/*
 * Serves HTTPS from a background thread for as long as the object lives. The constructor makes a
 * key, signs a certificate with it, hands both to the server, binds a free port and returns once
 * the server is running. A test adds handlers through Https(), builds addresses with Url() and
 * points its client at CertificatePem(). The destructor ends the thread before it removes the file
 * and frees the certificate and key.
 */
#pragma once
// An HTTPS server on 127.0.0.1 with a self-signed certificate made when the
// test runs (for the address 127.0.0.1), and that certificate as a PEM file
// a client can be told to trust.

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

namespace testnet {

class TlsLoopbackServer {
public:
    TlsLoopbackServer() : _key(EVP_EC_gen("P-256")), _cert(MakeCertificate(_key)), _server(_cert, _key) {
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The port in the name keeps servers that are alive together from sharing one file.
        _pemPath =
            (std::filesystem::temp_directory_path() / ("castle-test-ca-" + std::to_string(_port) + ".pem")).string();
        if (FILE *file = std::fopen(_pemPath.c_str(), "w")) {
            PEM_write_X509(file, _cert);
            std::fclose(file);
        }
    }
    ~TlsLoopbackServer() {
        _server.stop();
        _thread.join();
        std::filesystem::remove(_pemPath);
        X509_free(_cert);
        EVP_PKEY_free(_key);
    }
    TlsLoopbackServer(const TlsLoopbackServer &) = delete;
    TlsLoopbackServer &operator=(const TlsLoopbackServer &) = delete;

    httplib::Server &Https() { return _server; }
    std::string Url(const std::string &path) const { return "https://127.0.0.1:" + std::to_string(_port) + path; }
    // The server's own certificate, to trust it as an authority.
    const std::string &CertificatePem() const { return _pemPath; }

private:
    static X509 *MakeCertificate(EVP_PKEY *key) {
        X509 *cert = X509_new();
        // The field counts from zero, so 2 means X.509 v3, which the extensions below need.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Valid from a minute ago, which allows for a small clock difference, until an hour from
        // now.
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME *name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("127.0.0.1"), -1,
                                   -1, 0);
        X509_set_issuer_name(cert, name);
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
        for (auto [nid, value] :
             {std::pair{NID_subject_alt_name, "IP:127.0.0.1"}, std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            if (X509_EXTENSION *extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value)) {
                X509_add_ext(cert, extension, -1);
                X509_EXTENSION_free(extension);
            }
        }
        // The signature covers what is set above, so a field changed after this line would
        // invalidate it.
        X509_sign(cert, key, EVP_sha256());
        return cert;
    }

    // Members are initialised in this order: the certificate needs the key, and the server needs
    // both.
    EVP_PKEY *_key;
    X509 *_cert;
    httplib::SSLServer _server;
    std::thread _thread;
    int _port = 0;
    std::string _pemPath;
};

} // namespace testnet
