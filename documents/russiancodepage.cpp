#include "documents/russiancodepage.h"

#include <QStringDecoder>

#include <array>
#include <cmath>

namespace RussianCodePage {

namespace {

const char *decoderName(CodePage page)
{
    switch (page) {
    case CodePage::Koi8R:
        return "KOI8-R";
    case CodePage::Cp866:
        return "IBM866";
    case CodePage::Cp1251:
        break;
    }
    return "windows-1251";
}

// How often each small letter а … я occurs in Russian prose, per ten thousand
// letters; ё is counted apart.
constexpr std::array<int, 32> LetterFrequency = {
    801, 159, 454, 170, 298, 845, 94,  165, 735, 121, 349, 440, 321, 670, 1097, 281,
    473, 547, 626, 262, 26,  97,  48,  144, 73,  36,  4,   190, 174, 32,  64,   201,
};
constexpr int YoFrequency = 20;
// Cyrillic letters of other languages (і, ў, ђ, ...) do occur in these code
// pages, rarely in Russian titles.
constexpr int OtherCyrillicFrequency = 2;

// What one letter adds: the logarithm of its frequency, so that a common
// letter costs little and a rare one much.
double letterScore(QChar letter)
{
    const char16_t c = letter.toLower().unicode();
    int frequency = OtherCyrillicFrequency;
    if (c >= u'а' && c <= u'я')
        frequency = LetterFrequency[size_t(c - u'а')];
    else if (c == u'ё')
        frequency = YoFrequency;
    return std::log(frequency / 10000.0);
}

// A sign that a wrong code page makes out of a letter's byte.
constexpr double JumbleSign = -10;
// A byte no code page should give in a title: a control character, or one
// the code page leaves undefined.
constexpr double Undefined = -15;
// Per letter of a word whose letters change case inside it ("кИМН"), or
// mix Cyrillic with Latin letters: how a letter looks in the wrong page.
constexpr double MixedWord = -5;

bool isTypographic(char16_t c)
{
    // «», dashes, quotes, the ellipsis, №, the bullet, the non-breaking space.
    return c == 0xAB || c == 0xBB || c == 0xA0 || (c >= 0x2013 && c <= 0x2026) || c == 0x2116;
}

double signScore(char16_t c)
{
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xFFFD)
        return Undefined;
    // As costly as a rare letter: a text of quotes alone reads as no Russian.
    if (isTypographic(c))
        return -4;
    return JumbleSign;
}

bool isCyrillic(QChar c)
{
    return c.script() == QChar::Script_Cyrillic;
}

// One word, a run of letters: the letters' scores, and the penalty when its
// letters do not keep one case or mix scripts.
double wordScore(const QString &text, qsizetype begin, qsizetype end)
{
    double score = 0;
    int cyrillic = 0, latin = 0, capitals = 0, smallAfterFirst = 0, capitalsAfterFirst = 0;
    for (qsizetype i = begin; i < end; ++i) {
        const QChar c = text.at(i);
        if (isCyrillic(c)) {
            ++cyrillic;
            score += letterScore(c);
        } else if (c.unicode() < 0x80) {
            ++latin;
        }
        if (c.isUpper()) {
            ++capitals;
            capitalsAfterFirst += i > begin;
        } else {
            smallAfterFirst += i > begin;
        }
    }
    if (cyrillic == 0)
        return score;
    const bool oneCase = capitals == 0 || smallAfterFirst == 0 || capitalsAfterFirst == 0;
    if (!oneCase || latin > 0)
        score += MixedWord * (end - begin);
    return score;
}

double russianScore(const QString &text)
{
    double score = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i).isLetter()) {
            qsizetype end = i;
            while (end < text.size() && text.at(end).isLetter())
                ++end;
            score += wordScore(text, i, end);
            i = end;
            continue;
        }
        const char16_t c = text.at(i).unicode();
        if (c >= 0x80 || (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r'))
            score += signScore(c);
        ++i;
    }
    return score;
}

} // namespace

QString decode(const QByteArray &bytes, CodePage page)
{
    QStringDecoder decoder(decoderName(page));
    return decoder(bytes);
}

// The first megabyte tells the code page as surely as the whole file does,
// and a file of the largest size is not decoded four times over.
constexpr qsizetype SampleSize = 1 << 20;

CodePage detect(const QByteArray &bytes)
{
    const QByteArray sample = bytes.left(SampleSize);
    CodePage best = CodePage::Cp1251;
    double bestScore = russianScore(decode(sample, best));
    for (CodePage page : {CodePage::Koi8R, CodePage::Cp866}) {
        const double score = russianScore(decode(sample, page));
        if (score > bestScore) {
            best = page;
            bestScore = score;
        }
    }
    return best;
}

namespace {

// Most Cyrillic letters inside words of Latin letters: the bytes were the
// accented letters of a Western text ("Lucía" would read "Lucнa").
bool isWesternText(const QString &text)
{
    int inLatinWords = 0, inCyrillicWords = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        if (!text.at(i).isLetter()) {
            ++i;
            continue;
        }
        int cyrillic = 0, latin = 0;
        for (; i < text.size() && text.at(i).isLetter(); ++i) {
            cyrillic += isCyrillic(text.at(i));
            latin += text.at(i).unicode() < 0x80;
        }
        (latin > 0 ? inLatinWords : inCyrillicWords) += cyrillic;
    }
    return inLatinWords > inCyrillicWords;
}

} // namespace

TextLines::Encoding detectEncoding(const QByteArray &bytes)
{
    const CodePage page = detect(bytes);
    if (isWesternText(decode(bytes.left(SampleSize), page)))
        return TextLines::Encoding::Windows1252;
    switch (page) {
    case CodePage::Koi8R:
        return TextLines::Encoding::Koi8R;
    case CodePage::Cp866:
        return TextLines::Encoding::Ibm866;
    case CodePage::Cp1251:
        break;
    }
    return TextLines::Encoding::Windows1251;
}

QString decodeDetected(const QByteArray &bytes)
{
    const TextLines::Encoding encoding = detectEncoding(bytes);
    if (encoding == TextLines::Encoding::Windows1252)
        return QStringDecoder("windows-1252").decode(bytes);
    return decode(bytes, detect(bytes));
}

} // namespace RussianCodePage
