/*
 * Turns a password into the MD5 digest of its code page 932 bytes, as lower-case hex, by way of
 * its UTF-8 form.
 */
#include "password_digest.h"

#include <QCryptographicHash>

#include "base/code_page.h"

namespace brandel {

QString PasswordDigest(const QString& password) {
  std::string bytes = Utf8ToCp932(password.toStdString());
  QByteArray digest = QCryptographicHash::hash(QByteArray(bytes.data(), qsizetype(bytes.size())),
                                               QCryptographicHash::Md5);
  return QString::fromLatin1(digest.toHex());
}

}  // namespace brandel
