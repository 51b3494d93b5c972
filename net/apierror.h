#pragma once

#include <QByteArray>

namespace taskapi {

enum ApiErrorCode
{
    ApiErrOther = 0,
    ApiOk = 1,
    ApiErrConnection = 2,
    ApiErrBadRequest = 3,
    ApiErrUnauthorized = 4,
    ApiErrForbidden = 5,
    ApiErrNotFound = 6,
    ApiErrServer = 7,
};

// The outcome of a task-server request: a code, and the HTTP status when the server answered.
class ApiError
{
public:
    ApiError() = default;
    explicit ApiError(ApiErrorCode code);
    explicit ApiError(int httpStatus);

    static ApiError create(ApiErrorCode code);
    static ApiError create(int httpStatus);
    static ApiError create(int httpStatus, const QByteArray& body);

    ApiErrorCode code() const { return m_code; }
    int httpStatus() const { return m_httpStatus; }

private:
    static ApiErrorCode _codeForStatus(int httpStatus);

    ApiErrorCode m_code = ApiErrOther;
    int m_httpStatus = -1;
};

} // namespace taskapi
