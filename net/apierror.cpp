/*
 * Sorts an HTTP status into the few codes callers test and keeps the raw number beside it; an
 * error built from a code alone keeps the status -1.
 */
#include "apierror.h"

namespace taskapi {

ApiError::ApiError(ApiErrorCode code)
    : m_code(code)
{
}

ApiError::ApiError(int httpStatus)
    : m_code(_codeForStatus(httpStatus))
    , m_httpStatus(httpStatus)
{
}

ApiError ApiError::create(ApiErrorCode code)
{
    return ApiError(code);
}

ApiError ApiError::create(int httpStatus)
{
    return ApiError(httpStatus);
}

ApiError ApiError::create(int httpStatus, const QByteArray& body)
{
    Q_UNUSED(body)
    return ApiError(httpStatus);
}

ApiErrorCode ApiError::_codeForStatus(int httpStatus)
{
    switch (httpStatus) {
    case 200:
        return ApiOk;
    case 400:
        return ApiErrBadRequest;
    case 401:
        return ApiErrUnauthorized;
    case 403:
        return ApiErrForbidden;
    case 404:
        return ApiErrNotFound;
    default:
        // 503 becomes ApiErrServer; a status without a case, such as 204 or 409, becomes
        // ApiErrOther.
        return httpStatus >= 500 && httpStatus <= 599 ? ApiErrServer : ApiErrOther;
    }
}

} // namespace taskapi
