/*
 * Decodes the 8-bit text of ID3v1, ID3v2 and RIFF INFO tags in a chosen encoding. Once
 * installTagLibHandlers has run, TagLib passes such fields to the handlers here, which cut them at
 * the first zero byte, decode them by the shared setting and trim them. In Auto the bytes are read
 * as 1251 only when readsAsRussian accepts them, otherwise as Latin-1.
 */
#include "documents/tagtext.h"

#include <QStringDecoder>

#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>

#include <atomic>

namespace TagText {

namespace {

// Atomic, so the setting can change while another thread is decoding tags.
std::atomic<int> currentEncoding{int(Encoding::Auto)};

QString fromCp1251(const QByteArray &bytes)
{
    QStringDecoder decoder("windows-1251");
    return decoder(bytes);
}

bool isTypographic(char16_t c)
{
    return c == 0xAB || c == 0xBB || c == 0xA0 || (c >= 0x2013 && c <= 0x2026) || c == 0x2116;
}

// TagLib's fields end at the first zero byte and carry padding blanks.
QByteArray fieldBytes(const TagLib::ByteVector &data)
{
    QByteArray bytes(data.data(), int(data.size()));
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return bytes;
}

TagLib::String toTagLib(const QString &text)
{
    return TagLib::String(text.trimmed().toStdWString());
}

// The setting is looked up for each field, so a change counts for fields parsed afterwards, not
// for text already decoded.
struct Id3v1Text : TagLib::ID3v1::StringHandler {
    TagLib::String parse(const TagLib::ByteVector &data) const override
    {
        return toTagLib(decode(fieldBytes(data), encoding()));
    }
};

// TagLib calls this for frames marked Latin-1; frames in UTF-8 or UTF-16 do not pass through it.
struct Id3v2Text : TagLib::ID3v2::Latin1StringHandler {
    TagLib::String parse(const TagLib::ByteVector &data) const override
    {
        return toTagLib(decode(fieldBytes(data), encoding()));
    }
};

struct RiffText : TagLib::RIFF::Info::StringHandler {
    TagLib::String parse(const TagLib::ByteVector &data) const override
    {
        return toTagLib(decode(fieldBytes(data), encoding()));
    }
};

} // namespace

void setEncoding(Encoding encoding)
{
    currentEncoding = int(encoding);
}

Encoding encoding()
{
    return Encoding(currentEncoding.load());
}

QString name(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Cp1251:
        return QStringLiteral("cp1251");
    case Encoding::Latin1:
        return QStringLiteral("latin1");
    case Encoding::Auto:
        break;
    }
    return QStringLiteral("auto");
}

// An unknown name returns false and leaves `encoding` as it was. A new encoding needs an entry in
// this list as well as in name().
bool fromName(const QString &text, Encoding &encoding)
{
    for (Encoding candidate : {Encoding::Auto, Encoding::Cp1251, Encoding::Latin1})
        if (text == name(candidate)) {
            encoding = candidate;
            return true;
        }
    return false;
}

// A single failing word or sign rejects the whole text. "Lucía" in Latin-1 reads in 1251 as
// "Lucнa", four Latin letters and one Cyrillic in a word, and is refused.
bool readsAsRussian(const QByteArray &bytes)
{
    const QString text = fromCp1251(bytes);
    bool longWord = false;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (!c.isLetter()) {
            if (c.unicode() >= 0x80 && !isTypographic(c.unicode()))
                return false;
            ++i;
            continue;
        }
        int cyrillic = 0, latin = 0, capitalsAfterFirst = 0, smallAfterFirst = 0;
        const bool firstCapital = c.isUpper();
        const qsizetype begin = i;
        for (; i < text.size() && text.at(i).isLetter(); ++i) {
            const QChar letter = text.at(i);
            if (letter.unicode() < 0x80)
                ++latin;
            else if (letter.script() == QChar::Script_Cyrillic)
                ++cyrillic;
            else
                return false;
            if (i > begin)
                ++(letter.isUpper() ? capitalsAfterFirst : smallAfterFirst);
        }
        // A purely Latin word counts neither way, so Russian titles may have English words beside
        // them.
        if (cyrillic == 0)
            continue;
        // "Кино" and "КИНО" pass; "кИНО" fails for its small first letter, "КиНо" for mixing cases
        // after the first.
        const bool oneCase = capitalsAfterFirst == 0 || (firstCapital && smallAfterFirst == 0);
        if (latin > 0 || !oneCase)
            return false;
        // At least one word needs two Cyrillic letters: a lone accented letter, such as the
        // Latin-1 byte of "è", would read as the Russian word "и".
        longWord = longWord || cyrillic >= 2;
    }
    return longWord;
}

QString decode(const QByteArray &bytes, Encoding encoding)
{
    const bool cp1251 = encoding == Encoding::Cp1251 || (encoding == Encoding::Auto && readsAsRussian(bytes));
    return cp1251 ? fromCp1251(bytes) : QString::fromLatin1(bytes);
}

void installTagLibHandlers()
{
    // TagLib keeps the pointers: the handlers live as long as the program.
    static const Id3v1Text id3v1;
    static const Id3v2Text id3v2;
    static const RiffText riff;
    // The initializer of a static runs once, so calling the function again registers nothing
    // twice.
    static const bool installed = [] {
        TagLib::ID3v1::Tag::setStringHandler(&id3v1);
        TagLib::ID3v2::Tag::setLatin1StringHandler(&id3v2);
        TagLib::RIFF::Info::Tag::setStringHandler(&riff);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace TagText
