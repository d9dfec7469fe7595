#include "sheet/svgguard.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QHash>
#include <QImageReader>
#include <QXmlStreamReader>

#include <zlib.h>

#include <algorithm>
#include <vector>

namespace SvgGuard {
namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(SvgGuard)
};

// A value quoted in a message: its start is enough to know it by.
QString shown(QStringView value)
{
    constexpr qsizetype Shown = 80;
    return value.size() <= Shown ? value.toString() : value.left(Shown).toString() + QChar(0x2026);
}

QStringView localName(QStringView qualified)
{
    return qualified.mid(qualified.lastIndexOf(QLatin1Char(':')) + 1);
}

// A url() in CSS or a presentation attribute that points anywhere but at an
// element of the document; empty when there is none.
QString outsideUrl(QStringView text)
{
    for (qsizetype at = text.indexOf(QLatin1String("url("), 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(QLatin1String("url("), at + 4, Qt::CaseInsensitive)) {
        QStringView target = text.mid(at + 4).trimmed();
        if (target.startsWith(QLatin1Char('"')) || target.startsWith(QLatin1Char('\'')))
            target = target.mid(1).trimmed();
        if (!target.startsWith(QLatin1Char('#'))) {
            const qsizetype end = text.indexOf(QLatin1Char(')'), at);
            return shown(text.mid(at, end < 0 ? -1 : end + 1 - at));
        }
    }
    return {};
}

// What the reader knows of an element: where it is and what it draws again.
struct Element {
    int parent = -1;
    int firstChild = -1;
    int lastChild = -1;
    int nextSibling = -1;
    QString target; // the id an internal reference names (<use>, a gradient's template)
};

class Checker
{
public:
    Checker(const QByteArray &svg, qint64 maxPixels) : m_xml(svg), m_maxPixels(maxPixels)
    {
        // As Qt's SVG reader reads it: "xlink:href" is a name as written.
        m_xml.setNamespaceProcessing(false);
    }

    Checked run()
    {
        std::vector<int> open;
        while (!m_xml.atEnd() && m_result.problem.isEmpty()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::DTD:
                checkDoctype();
                break;
            case QXmlStreamReader::ProcessingInstruction:
                // <?xml-stylesheet href="..."?> is a file Qt would open.
                refuse(Text::tr("в SVG есть инструкция «<?%1 …?>», по которой читается файл извне")
                           .arg(shown(m_xml.processingInstructionTarget())));
                break;
            case QXmlStreamReader::StartElement:
                if (int(m_elements.size()) >= MaxElements) {
                    refuse(Text::tr("в SVG больше %1 элементов").arg(MaxElements));
                    break;
                }
                if (int(open.size()) >= MaxDepth) {
                    refuse(Text::tr("элементы SVG вложены глубже %1 уровней").arg(MaxDepth));
                    break;
                }
                open.push_back(addElement(open.empty() ? -1 : open.back()));
                break;
            case QXmlStreamReader::EndElement:
                if (!open.empty())
                    open.pop_back();
                if (localName(m_xml.qualifiedName()) == QLatin1String("style"))
                    --m_inStyle;
                break;
            case QXmlStreamReader::Characters:
                if (m_inStyle > 0)
                    checkStyleSheet(m_xml.text());
                break;
            default:
                break;
            }
        }
        if (m_result.problem.isEmpty() && m_xml.hasError())
            refuse(Text::tr("SVG не читается как XML (строка %1: %2)").arg(m_xml.lineNumber()).arg(m_xml.errorString()));
        if (m_result.problem.isEmpty() && m_elements.empty())
            refuse(Text::tr("в SVG нет ни одного элемента"));
        if (m_result.problem.isEmpty())
            checkDrawnCount();
        return m_result;
    }

private:
    void refuse(const QString &why)
    {
        if (m_result.problem.isEmpty())
            m_result.problem = why;
    }

    void refuseOutside(const QString &reference)
    {
        refuse(Text::tr("SVG ссылается на «%1» вне картинки: такие ссылки не открываются").arg(reference));
    }

    void checkDoctype()
    {
        // A DOCTYPE may name the SVG's DTD and give plain texts short names;
        // an entity from a file or built of other entities is refused.
        if (m_xml.text().contains(QLatin1Char('%'))) {
            refuse(Text::tr("DOCTYPE в SVG объявляет параметрические сущности"));
            return;
        }
        for (const QXmlStreamEntityDeclaration &entity : m_xml.entityDeclarations()) {
            if (!entity.systemId().isEmpty() || !entity.publicId().isEmpty()) {
                refuse(Text::tr("DOCTYPE в SVG берёт сущность «%1» из файла «%2»")
                           .arg(shown(entity.name()), shown(entity.systemId())));
                return;
            }
            const QStringView value = entity.value();
            if (value.contains(QLatin1Char('&')) || value.contains(QLatin1Char('<'))) {
                refuse(Text::tr("DOCTYPE в SVG строит сущность «%1» из разметки или других сущностей")
                           .arg(shown(entity.name())));
                return;
            }
        }
    }

    void checkStyleSheet(QStringView css)
    {
        if (css.contains(QLatin1String("@import"), Qt::CaseInsensitive))
            refuse(Text::tr("стили SVG подключают файл извне (@import)"));
        const QString url = outsideUrl(css);
        if (!url.isEmpty())
            refuse(Text::tr("стили SVG ссылаются на «%1» вне картинки").arg(url));
    }

    int addElement(int parent)
    {
        const int index = int(m_elements.size());
        Element element;
        element.parent = parent;
        const QStringView name = localName(m_xml.qualifiedName());
        if (name == QLatin1String("style"))
            ++m_inStyle;
        for (const QXmlStreamAttribute &attribute : m_xml.attributes()) {
            const QStringView attributeName = attribute.qualifiedName();
            const QStringView value = attribute.value();
            const QString url = outsideUrl(value);
            if (!url.isEmpty())
                refuseOutside(url);
            if (attributeName == QLatin1String("id") || attributeName == QLatin1String("xml:id"))
                m_ids[value.toString()].push_back(index);
            // A link (<a>) is for a viewer to follow; nothing draws it.
            if (localName(attributeName) != QLatin1String("href") || name == QLatin1String("a"))
                continue;
            // Qt opens whatever an <image> names but a data: URI as a file,
            // "#id" too; elsewhere it looks an id up in the document.
            const QStringView reference = value.trimmed();
            const bool image = name == QLatin1String("image");
            if (image && reference.startsWith(QLatin1String("data:")))
                checkEmbeddedPicture(reference);
            else if (!image && reference.startsWith(QLatin1Char('#')))
                element.target = reference.mid(1).toString();
            else
                refuseOutside(shown(reference));
        }
        if (parent >= 0) {
            Element &p = m_elements[size_t(parent)];
            if (p.lastChild >= 0)
                m_elements[size_t(p.lastChild)].nextSibling = index;
            else
                p.firstChild = index;
            p.lastChild = index;
        }
        m_elements.push_back(std::move(element));
        return index;
    }

    // Decoded as Qt's reader decodes it: what follows the last "base64,".
    // Only the header is read here; Qt decodes it within the allocation limit.
    void checkEmbeddedPicture(QStringView uri)
    {
        const qsizetype at = uri.lastIndexOf(QLatin1String("base64,"));
        if (at < 0) {
            refuse(Text::tr("картинка внутри SVG не в base64"));
            return;
        }
        QBuffer buffer;
        buffer.setData(QByteArray::fromBase64(uri.mid(at + 7).toLatin1()));
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        reader.setDecideFormatFromContent(true);
        // An SVG in the SVG would be read by Qt without these checks.
        if (!reader.canRead() || reader.format().startsWith("svg")) {
            refuse(Text::tr("картинка внутри SVG не из тех, что читаются"));
            return;
        }
        const QSize size = reader.size();
        if (!size.isValid()) {
            refuse(Text::tr("у картинки внутри SVG не указан размер"));
            return;
        }
        m_result.embeddedPixels += qint64(size.width()) * size.height();
        if (m_result.embeddedPixels > m_maxPixels)
            refuse(Text::tr("в картинках внутри SVG больше %1 мегапикселей").arg(m_maxPixels / 1'000'000));
    }

    // Every <use> draws its target again, and a target may hold further
    // <use>s: a few kilobytes can ask for billions of shapes. Counted with
    // each element once, and refused when a reference comes back to itself.
    void checkDrawnCount()
    {
        m_drawn.assign(m_elements.size(), -1);
        m_state.assign(m_elements.size(), Unseen);
        for (size_t i = 0; i < m_elements.size() && m_result.problem.isEmpty(); ++i) {
            if (m_elements[i].parent < 0)
                m_result.drawn += drawn(int(i), 0);
        }
        if (m_result.drawn > MaxDrawn)
            refuse(Text::tr("SVG с повторениями (<use>) рисует больше %1 элементов").arg(MaxDrawn));
    }

    enum State : char { Unseen, Counting, Counted };

    qint64 drawn(int index, int depth)
    {
        if (!m_result.problem.isEmpty())
            return 0;
        if (m_state[size_t(index)] == Counted)
            return m_drawn[size_t(index)];
        if (m_state[size_t(index)] == Counting) {
            refuse(Text::tr("SVG ссылается сам на себя по кругу"));
            return 0;
        }
        // Qt draws the repetitions by going down into them as deep as they go.
        if (depth > 2 * MaxDepth) {
            refuse(Text::tr("повторения (<use>) в SVG вложены глубже %1 уровней").arg(2 * MaxDepth));
            return 0;
        }
        m_state[size_t(index)] = Counting;
        qint64 count = 1;
        const Element &element = m_elements[size_t(index)];
        for (int child = element.firstChild; child >= 0; child = m_elements[size_t(child)].nextSibling)
            count = std::min(count + drawn(child, depth + 1), MaxDrawn + 1);
        if (!element.target.isEmpty()) {
            // Of elements with one id each is counted: which one Qt takes is its own affair.
            for (int target : m_ids.value(element.target))
                count = std::min(count + drawn(target, depth + 1), MaxDrawn + 1);
        }
        m_state[size_t(index)] = Counted;
        m_drawn[size_t(index)] = count;
        return count;
    }

    QXmlStreamReader m_xml;
    const qint64 m_maxPixels;
    Checked m_result;
    std::vector<Element> m_elements;
    QHash<QString, std::vector<int>> m_ids;
    int m_inStyle = 0;
    std::vector<qint64> m_drawn;
    std::vector<State> m_state;
};

} // namespace

bool isCompressed(const QByteArray &bytes)
{
    return bytes.startsWith("\x1f\x8b");
}

Inflated inflate(const QByteArray &compressed, qint64 limit)
{
    Inflated out;
    z_stream stream{};
    // 16 + 15: a gzip header and the largest window.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
        out.problem = Text::tr("сжатый SVG не распаковывается");
        return out;
    }
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.constData()));
    stream.avail_in = uInt(compressed.size());
    constexpr qsizetype Chunk = 256 * 1024;
    int status = Z_OK;
    while (status == Z_OK && out.svg.size() <= limit) {
        // One byte past the limit tells a larger one from one of just that size.
        const qsizetype room = std::min<qsizetype>(Chunk, limit + 1 - out.svg.size());
        const qsizetype filled = out.svg.size();
        out.svg.resize(filled + room);
        stream.next_out = reinterpret_cast<Bytef *>(out.svg.data() + filled);
        stream.avail_out = uInt(room);
        status = ::inflate(&stream, Z_NO_FLUSH);
        out.svg.resize(filled + room - qsizetype(stream.avail_out));
    }
    inflateEnd(&stream);
    if (out.problem.isEmpty() && out.svg.size() > limit)
        out.problem = Text::tr("распакованный SVG больше %1 МиБ").arg(limit / (1024 * 1024));
    if (out.problem.isEmpty() && status != Z_STREAM_END)
        out.problem = Text::tr("сжатый SVG обрезан или повреждён");
    if (!out.problem.isEmpty())
        out.svg.clear();
    return out;
}

Checked check(const QByteArray &svg, qint64 maxPixels)
{
    return Checker(svg, maxPixels).run();
}

} // namespace SvgGuard
