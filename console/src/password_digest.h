// The form in which account passwords leave the console: the MD5 digest of the password's
// code page 932 bytes as 32 lower-case hex digits. A pure function.
#pragma once

#include <QString>

namespace brandel {
QString PasswordDigest(const QString& password);
}
