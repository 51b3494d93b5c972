/*
 * Makes a P-256 key and a certificate signed with it, then hands both to Qt by way of PEM text in
 * memory BIOs. generate() holds the OpenSSL objects in smart pointers, so every early return frees
 * them. If a step fails before the conversion, the result comes back with a null certificate and
 * key.
 */
#include "testcertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

// Made with the OpenSSL library in this process: starting the openssl program would fork a
// threaded test, which ThreadSanitizer refuses.
namespace {

template <class T, void (*Free)(T*)> struct Deleter
{
    void operator()(T* p) const { Free(p); }
};

typedef std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>> KeyPtr;
typedef std::unique_ptr<X509, Deleter<X509, X509_free>> CertPtr;
typedef std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION, X509_EXTENSION_free>> ExtensionPtr;
// BIO_free_all returns void as Deleter's parameter demands; BIO_free returns int and would not
// fit.
typedef std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>> BioPtr;

QByteArray bioBytes(BIO* bio)
{
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // The data still belongs to the BIO, so it is copied before the BIO is freed.
    return QByteArray(data, int(size));
}

bool selfSign(X509* cert, EVP_PKEY* key)
{
    static long serial = 1;
    // Versions count from zero: 2 means X.509 v3, which extensions need.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial++);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1,
                               0);
    // Issuer equal to subject is what makes the certificate self-issued.
    X509_set_issuer_name(cert, name);

    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    char names[] = "IP:127.0.0.1,DNS:localhost";
    const ExtensionPtr altNames(X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, names));
    // Signing comes last because the signature covers all fields set above. X509_add_ext stores a
    // copy, so altNames still frees its own.
    return altNames && X509_add_ext(cert, altNames.get(), -1) == 1 && X509_sign(cert, key, EVP_sha256()) > 0;
}

} // namespace

TestCertificate TestCertificate::generate()
{
    TestCertificate result;
    const KeyPtr key(EVP_EC_gen("P-256"));
    const CertPtr cert(X509_new());
    if (!key || !cert || !selfSign(cert.get(), key.get()))
        return result;

    const BioPtr certBio(BIO_new(BIO_s_mem()));
    const BioPtr keyBio(BIO_new(BIO_s_mem()));
    if (!PEM_write_bio_X509(certBio.get(), cert.get())
        || !PEM_write_bio_PrivateKey(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr))
        return result;
    result.certificate = QSslCertificate(bioBytes(certBio.get()), QSsl::Pem);
    result.key = QSslKey(bioBytes(keyBio.get()), QSsl::Ec, QSsl::Pem);
    return result;
}
