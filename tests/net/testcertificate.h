#pragma once

#include <QSslCertificate>
#include <QSslKey>

// A self-signed certificate for 127.0.0.1 and localhost, made at run time; the key
// lives only in memory.
struct TestCertificate
{
    QSslCertificate certificate;
    QSslKey key;

    static TestCertificate generate();
};
