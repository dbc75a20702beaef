// The unscrambling of the remembered password: any stored text and any key unscramble
// without failing, keep their length, and scramble back to the same text (letters in upper
// case); scrambling then unscrambling gives the text back.
// links: zun_entry
#include <QString>
#include <cstddef>
#include <cstdint>

#include "entry/Cryptosystem.h"

namespace {

QString lettersUpper(QString s) {
    for (QChar& c : s) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    }
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zun::entry;
    if (size == 0) {
        return 0;
    }
    // First byte: the length of the key taken from the rest.
    const size_t keyLength = std::min<size_t>(data[0], size - 1);
    const char* rest = reinterpret_cast<const char*>(data + 1);
    const QString key = QString::fromUtf8(rest, static_cast<qsizetype>(keyLength));
    const QString text =
        QString::fromUtf8(rest + keyLength, static_cast<qsizetype>(size - 1 - keyLength));

    const QString plain = dekripsi(text, key);
    if (key.isEmpty()) {
        if (!plain.isEmpty() && !text.isEmpty())
            __builtin_trap();
        return 0;
    }
    if (plain.size() != text.size())
        __builtin_trap();
    if (enkripsi(plain, key) != lettersUpper(text))
        __builtin_trap();
    if (dekripsi(enkripsi(text, key), key) != lettersUpper(text))
        __builtin_trap();
    return 0;
}
