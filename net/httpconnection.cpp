/*
 * Gives callers a new Qt-based connection per call, while they depend on the interface alone.
 */
#include "httpconnection.h"

#include "net/httpconnectionqt.h"

namespace net {

HttpConnectionPtr HttpConnection::create()
{
    return std::make_shared<HttpConnectionQt>();
}

} // namespace net
