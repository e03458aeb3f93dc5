// Certificates made at test time with OpenSSL: a test certificate authority of its own and server
// certificates it signs (for a host name or address, valid now or long expired), written as PEM
// files. Nothing here is trusted outside the tests that point the web client at the CA's file.
#pragma once
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <string>

namespace test_certificates {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateFree {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Certificate = std::unique_ptr<X509, CertificateFree>;

inline Key NewKey() { return Key(EVP_EC_gen("P-256")); }

inline bool AddExtension(X509* certificate, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension) return false;
    const bool ok = X509_add_ext(certificate, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return ok;
}

// A certificate for `key` named `commonName`, signed by `issuerKey` (self-signed when
// `issuer` is null), valid from `fromDays` to `toDays` days from now, with the extensions given.
inline Certificate Make(EVP_PKEY* key, const std::string& commonName, X509* issuer, EVP_PKEY* issuerKey, long fromDays,
                        long toDays, bool authority, const std::string& altNames, long serial) {
    Certificate certificate(X509_new());
    X509* c = certificate.get();
    X509_set_version(c, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c), serial);
    X509_gmtime_adj(X509_getm_notBefore(c), fromDays * 86400);
    X509_gmtime_adj(X509_getm_notAfter(c), toDays * 86400);
    X509_set_pubkey(c, key);
    X509_NAME* name = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()), -1,
                               -1, 0);
    X509_set_issuer_name(c, issuer ? X509_get_subject_name(issuer) : name);
    X509* signer = issuer ? issuer : c;
    bool ok = AddExtension(c, signer, NID_basic_constraints, authority ? "critical,CA:TRUE" : "critical,CA:FALSE") &&
              AddExtension(c, signer, NID_subject_key_identifier, "hash") &&
              AddExtension(c, signer, NID_authority_key_identifier, "keyid:always") &&
              AddExtension(c, signer, NID_key_usage,
                           authority ? "critical,keyCertSign,cRLSign" : "critical,digitalSignature");
    if (ok && !authority) ok = AddExtension(c, signer, NID_ext_key_usage, "serverAuth");
    if (ok && !altNames.empty()) ok = AddExtension(c, signer, NID_subject_alt_name, altNames.c_str());
    if (!ok || X509_sign(c, issuerKey, EVP_sha256()) == 0) return nullptr;
    return certificate;
}

inline bool WritePem(const std::string& path, X509* certificate, EVP_PKEY* key) {
    FILE* out = std::fopen(path.c_str(), "w");
    if (!out) return false;
    bool ok = true;
    if (certificate) ok = PEM_write_X509(out, certificate) == 1;
    if (key) ok = ok && PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    return std::fclose(out) == 0 && ok;
}

// A certificate authority for one test, and the server certificates it signs.
class Authority {
public:
    explicit Authority(const std::string& name)
        : key_(NewKey()), certificate_(Make(key_.get(), name, nullptr, key_.get(), -1, 30, true, "", 1)) {}
    bool Valid() const { return key_ && certificate_; }

    // Writes the authority's certificate (what a client trusts) to `path`.
    bool WriteCertificate(const std::string& path) const { return WritePem(path, certificate_.get(), nullptr); }

    // Writes a server certificate for `altNames` ("IP:127.0.0.1", "DNS:other.host", ...) to
    // `certificatePath` and its key to `keyPath`, valid from `fromDays` to `toDays` days from now.
    bool IssueServer(const std::string& altNames, const std::string& certificatePath, const std::string& keyPath,
                     long fromDays = -1, long toDays = 30) {
        Key key = NewKey();
        Certificate certificate = Make(key.get(), "test server", certificate_.get(), key_.get(), fromDays, toDays,
                                       false, altNames, ++serial_);
        return key && certificate && WritePem(certificatePath, certificate.get(), nullptr) &&
               WritePem(keyPath, nullptr, key.get());
    }

private:
    Key key_;
    Certificate certificate_;
    long serial_ = 1;
};

}  // namespace test_certificates
