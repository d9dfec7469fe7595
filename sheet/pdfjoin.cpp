/*
 * Joins one-page PDFs into a single file without holding it whole in memory. addPage reads a page
 * through OnePage, which finds objects by the cross-reference table and scans them with Lexer,
 * then renumbers the objects the page needs and returns their bytes. finish writes the catalog,
 * the page tree, the document information and the new table. Both count output in m_written, so
 * the bytes have to reach the file unchanged and in the order they are handed out. Input that
 * breaks the expected form ends in refuse, which throws.
 */
#include "sheet/pdfjoin.h"

#include "files/sleeveerror.h"

#include <QCoreApplication>

#include <climits>
#include <cstring>
#include <deque>
#include <map>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(PdfJoin)
};

// The joined file's own objects; the pages' objects follow.
constexpr int CatalogObject = 1;
constexpr int PagesObject = 2;
constexpr int InfoObject = 3;
constexpr int FirstPageObject = 4;

[[noreturn]] void refuse(qint64 at)
{
    throw SleeveError(Text::tr("страница PDF устроена не так, как ожидалось (байт %1)").arg(at));
}

bool isWhite(char c)
{
    return c == 0 || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

bool isDelimiter(char c)
{
    // strchr also finds the terminating zero, so a zero byte is ruled out first; isWhite takes it.
    return c != 0 && std::strchr("()<>[]{}/%", c) != nullptr;
}

// start and end are byte offsets into the data, end being just past the token. End is the kind
// when the data runs out.
struct Token {
    enum Kind { End, Integer, Word, Name, String, Open, Close };
    Kind kind = End;
    int start = 0;
    int end = 0;
};

// The tokens of PDF syntax outside streams: strings and comments are passed
// over whole, so that nothing inside them is taken for a reference.
class Lexer
{
public:
    // Keeps a reference, so the data must outlive the lexer.
    Lexer(const QByteArray &data, int pos) : m_data(data), m_pos(pos) {}

    int pos() const { return m_pos; }

    Token next()
    {
        const char *d = m_data.constData();
        const int size = int(m_data.size());
        for (;;) {
            while (m_pos < size && isWhite(d[m_pos]))
                ++m_pos;
            if (m_pos < size && d[m_pos] == '%') {
                while (m_pos < size && d[m_pos] != '\n' && d[m_pos] != '\r')
                    ++m_pos;
                continue;
            }
            break;
        }
        Token t;
        t.start = m_pos;
        if (m_pos >= size)
            return t;
        const char c = d[m_pos];
        if (c == '(') {
            int depth = 0;
            for (; m_pos < size; ++m_pos) {
                // Skips the escaped character, so that "\)" does not close the string. Unescaped
                // parentheses nest, and the string ends where depth returns to 0.
                if (d[m_pos] == '\\')
                    ++m_pos;
                else if (d[m_pos] == '(')
                    ++depth;
                else if (d[m_pos] == ')' && --depth == 0)
                    break;
            }
            // An escape at the very end can carry the position past size, hence not a plain
            // equality.
            if (m_pos >= size)
                refuse(t.start);
            ++m_pos;
            t.kind = Token::String;
        } else if (c == '<' || c == '>') {
            // A doubled bracket opens or closes a dictionary; a single "<" starts a hexadecimal
            // string that runs to ">".
            if (m_pos + 1 < size && d[m_pos + 1] == c) {
                m_pos += 2;
                t.kind = c == '<' ? Token::Open : Token::Close;
            } else if (c == '<') {
                while (m_pos < size && d[m_pos] != '>')
                    ++m_pos;
                if (m_pos >= size)
                    refuse(t.start);
                ++m_pos;
                t.kind = Token::String;
            } else {
                refuse(t.start);
            }
        } else if (c == '[' || c == '{') {
            ++m_pos;
            t.kind = Token::Open;
        } else if (c == ']' || c == '}') {
            ++m_pos;
            t.kind = Token::Close;
        } else if (c == ')') {
            refuse(t.start);
        } else {
            // A name, or a run of regular characters: a number or a keyword.
            if (c == '/')
                ++m_pos;
            bool digits = c != '/';
            while (m_pos < size && !isWhite(d[m_pos]) && !isDelimiter(d[m_pos])) {
                digits = digits && d[m_pos] >= '0' && d[m_pos] <= '9';
                ++m_pos;
            }
            // Signed and fractional numbers come out as words. Fifteen digits at most keep an
            // Integer well inside 64 bits.
            t.kind = c == '/' ? Token::Name : digits && m_pos - t.start <= 15 ? Token::Integer : Token::Word;
        }
        t.end = m_pos;
        return t;
    }

    bool is(const Token &t, const char *word) const
    {
        const int n = int(std::strlen(word));
        return t.end - t.start == n && std::memcmp(m_data.constData() + t.start, word, size_t(n)) == 0;
    }

    qint64 integerNext() { return integer(next()); }

    qint64 integer(const Token &t) const
    {
        if (t.kind != Token::Integer)
            refuse(t.start);
        return QByteArray(m_data.constData() + t.start, t.end - t.start).toLongLong();
    }

private:
    const QByteArray &m_data;
    int m_pos;
};

// "N G R" in an object: where its number stands, and the key of the outermost
// dictionary it is the value of or inside.
struct Reference {
    int start = 0;
    int end = 0;
    int number = 0;
    QByteArray key;
    int depth = 0;
};

// One object of a one-page PDF: "N 0 obj", a value, perhaps a stream, "endobj".
struct Object {
    int bodyStart = 0; // just after "obj"
    int bodyEnd = 0;   // where "stream" or "endobj" starts
    int end = 0;       // just after "endobj"
    std::vector<Reference> references;
    std::vector<QByteArray> keys; // the outermost dictionary's keys
    int lengthAt = -1;            // the value of /Length, for a stream
};

// Reads a value up to "stream", "endobj" or (in the trailer) "startxref",
// noting its references and the keys of its outermost dictionary.
int scanValue(const QByteArray &data, int pos, Object &object, Token &last)
{
    Lexer lexer(data, pos);
    Token before[2]; // the last token, and the one before it
    int depth = 0;
    QByteArray key;
    bool keyNext = false;
    for (;;) {
        const Token t = lexer.next();
        if (t.kind == Token::End)
            refuse(t.start);
        if (t.kind == Token::Word
            && (lexer.is(t, "stream") || lexer.is(t, "endobj") || lexer.is(t, "startxref"))) {
            last = t;
            return t.start;
        }
        // In "12 0 R" the R finds 0 in before[0] and 12 in before[1]. Only generation 0 is
        // accepted, as the joined file writes no other.
        if (t.kind == Token::Word && lexer.is(t, "R") && before[0].kind == Token::Integer
            && before[1].kind == Token::Integer) {
            if (lexer.integer(before[0]) != 0)
                refuse(before[0].start);
            object.references.push_back(
                {before[1].start, before[1].end, int(lexer.integer(before[1])), key, depth});
        }
        if (t.kind == Token::Open) {
            if (++depth == 1)
                keyNext = true;
        } else if (t.kind == Token::Close) {
            if (--depth < 0)
                refuse(t.start);
            // A nested value ends: a key comes next.
            if (depth == 1)
                keyNext = true;
        } else if (depth == 1) {
            // Keys and values take turns; the "0 R" of a reference comes
            // while a key is awaited and is passed over.
            if (!keyNext) {
                keyNext = true;
            } else if (t.kind == Token::Name) {
                key = QByteArray(data.constData() + t.start, t.end - t.start);
                object.keys.push_back(key);
                if (key == "/Length")
                    object.lengthAt = t.end;
                keyNext = false;
            }
        }
        // Moves on only after the token is handled, so that an R sees the two tokens before it.
        before[1] = before[0];
        before[0] = t;
    }
}

// A one-page PDF as QPdfWriter writes it: a classic cross-reference table
// giving where each object lies.
class OnePage
{
public:
    explicit OnePage(const QByteArray &data) : m_data(data)
    {
        // The last "startxref" counts, since page data could hold the word earlier; 9 is its
        // length.
        const int startxref = int(data.lastIndexOf("startxref"));
        if (startxref < 0)
            refuse(data.size());
        const qint64 table = Lexer(data, startxref + 9).integerNext();
        if (table <= 0 || table >= data.size())
            refuse(startxref);
        Lexer entries(data, int(table));
        if (!entries.is(entries.next(), "xref"))
            refuse(table);
        for (;;) {
            const Token first = entries.next();
            if (entries.is(first, "trailer"))
                break;
            const qint64 start = entries.integer(first);
            const qint64 count = entries.integerNext();
            // A section's first line gives its first object number and its count; each entry is an
            // offset, a generation and "n" for an object in use or "f" for a free one. Only the
            // offsets of used ones are kept.
            for (qint64 n = start; n < start + count; ++n) {
                const Token offset = entries.next();
                entries.next();
                const Token use = entries.next();
                if (entries.is(use, "n")) {
                    const qint64 at = entries.integer(offset);
                    if (at >= data.size() || n > INT_MAX)
                        refuse(offset.start);
                    m_offsets[int(n)] = int(at);
                } else if (!entries.is(use, "f")) {
                    refuse(use.start);
                }
            }
        }
        Token last;
        // The lexer stands just after "trailer", so the trailer's dictionary is read like any
        // object's value.
        scanValue(data, entries.pos(), m_trailer, last);
    }

    const Object &trailer() const { return m_trailer; }

    // The bytes before the first object: "%PDF-1.4" and its binary comment.
    QByteArray header() const
    {
        // Table order need not be file order, so the lowest offset marks the end of the header.
        int first = int(m_data.size());
        for (const auto &entry : m_offsets)
            first = std::min(first, entry.second);
        if (!m_data.startsWith("%PDF-") || m_offsets.empty())
            refuse(0);
        return m_data.left(first);
    }

    // Reads an object on first request and keeps it. The map's nodes do not move, so a reference
    // returned here stays valid while further objects are read.
    const Object &object(int number)
    {
        const auto known = m_objects.find(number);
        if (known != m_objects.end())
            return known->second;
        const auto where = m_offsets.find(number);
        if (where == m_offsets.end())
            refuse(m_data.size());
        Lexer lexer(m_data, where->second);
        const Token n = lexer.next();
        const Token g = lexer.next();
        const Token obj = lexer.next();
        if (lexer.integer(n) != number || lexer.integer(g) != 0 || !lexer.is(obj, "obj"))
            refuse(where->second);
        Object o;
        o.bodyStart = obj.end;
        Token last;
        o.bodyEnd = scanValue(m_data, obj.end, o, last);
        // The value ran on into the file's tail, so the object has no "endobj".
        if (lexer.is(last, "startxref"))
            refuse(last.start);
        int pos = last.end;
        if (lexer.is(last, "stream")) {
            // The data starts after the line's end and runs for /Length bytes.
            if (pos < m_data.size() && m_data[pos] == '\r')
                ++pos;
            if (pos >= m_data.size() || m_data[pos] != '\n' || o.lengthAt < 0)
                refuse(last.start);
            ++pos;
            // The stream's bytes are stepped over by length and never scanned, as they may hold
            // anything, even "endobj". The two words required after them confirm the length.
            const qint64 length = streamLength(o, number);
            if (length < 0 || length > m_data.size() - pos)
                refuse(last.start);
            pos += int(length);
            Lexer after(m_data, pos);
            if (!after.is(after.next(), "endstream"))
                refuse(pos);
            const Token end = after.next();
            if (!after.is(end, "endobj"))
                refuse(end.start);
            pos = end.end;
        }
        o.end = pos;
        return m_objects.emplace(number, std::move(o)).first->second;
    }

    // The object a key of `o`'s outermost dictionary refers to; 0 when none.
    static int referred(const Object &o, const char *key)
    {
        for (const Reference &r : o.references)
            if (r.depth == 1 && r.key == key)
                return r.number;
        return 0;
    }

    const QByteArray &data() const { return m_data; }

private:
    qint64 streamLength(const Object &o, int number)
    {
        // For "/Length 12 0 R" this reads 12, the object's number; the real length is then the
        // integer at the start of object 12. A stream naming itself keeps the plain number, since
        // looking it up would come straight back here.
        const qint64 direct = Lexer(m_data, o.lengthAt).integerNext();
        const int length = referred(o, "/Length");
        if (length == 0 || length == number)
            return direct;
        return Lexer(m_data, object(length).bodyStart).integerNext();
    }

    const QByteArray &m_data;
    std::map<int, int> m_offsets;
    std::map<int, Object> m_objects;
    Object m_trailer;
};

} // namespace

// The caller has to write the returned bytes before anything that follows: the offsets recorded
// here count on it. The first call's bytes begin with the PDF header.
QByteArray PdfJoin::addPage(const QByteArray &onePage)
{
    OnePage pdf(onePage);
    const int catalog = OnePage::referred(pdf.trailer(), "/Root");
    // The way to the page runs from the trailer's /Root to the catalog's /Pages and on to the
    // tree's /Kids, which must hold exactly one reference.
    const int pages = catalog ? OnePage::referred(pdf.object(catalog), "/Pages") : 0;
    if (pages == 0)
        refuse(onePage.size());
    const Object &tree = pdf.object(pages);
    std::vector<int> kids;
    for (const Reference &r : tree.references)
        if (r.key == "/Kids")
            kids.push_back(r.number);
    // What a page takes from its tree would be lost in the joined one.
    for (const QByteArray &key : tree.keys)
        if (key == "/Resources" || key == "/MediaBox" || key == "/CropBox" || key == "/Rotate")
            refuse(tree.bodyStart);
    if (kids.size() != 1)
        refuse(tree.bodyStart);

    QByteArray out;
    if (m_pages.empty()) {
        out = pdf.header();
        if (const int info = OnePage::referred(pdf.trailer(), "/Info")) {
            const Object &o = pdf.object(info);
            // Kept as raw bytes from just after "obj" through "endobj". One with references is
            // left out, because its numbers would not be translated.
            if (o.references.empty())
                m_info = onePage.mid(o.bodyStart, o.end - o.bodyStart);
        }
    }
    // The page and all it refers to, numbered on from the joined file's last
    // object; its parent is the joined page tree.
    std::map<int, int> numbers{{pages, PagesObject}};
    std::deque<int> todo{kids.front()};
    std::vector<int> order;
    // The first page starts at 4. If it brings 5 objects, m_offsets holds 3 + 5 = 8 entries and
    // the second page starts at 9.
    int next = int(std::max<size_t>(m_offsets.size(), FirstPageObject - 1)) + 1;
    numbers[kids.front()] = next++;
    while (!todo.empty()) {
        const int n = todo.front();
        todo.pop_front();
        order.push_back(n);
        // A number is given out only on first sight, so shared objects are copied once and
        // references in a circle come to an end. Numbers are given in queue order, which is also
        // the order of writing.
        for (const Reference &r : pdf.object(n).references)
            if (numbers.emplace(r.number, next).second) {
                ++next;
                todo.push_back(r.number);
            }
    }
    // Kept only once the whole page is joined.
    std::vector<qint64> offsets;
    for (const int n : order) {
        const Object &o = pdf.object(n);
        offsets.push_back(m_written + out.size());
        out += QByteArray::number(numbers[n]) + " 0 obj";
        int from = o.bodyStart;
        // The references stand in file order, so the text between them is copied in one pass with
        // only the numbers exchanged. Stream data goes along untouched in the last piece.
        for (const Reference &r : o.references) {
            out.append(onePage.constData() + from, r.start - from);
            out += QByteArray::number(numbers[r.number]);
            from = r.end;
        }
        out.append(onePage.constData() + from, o.end - from);
        out += '\n';
    }
    // The three slots for the catalog, page tree and information are held with 0 until finish
    // fills them. Object number K has its offset at index K - 1, which the append below keeps true
    // because offsets follows the numbering.
    if (m_offsets.empty())
        m_offsets.resize(FirstPageObject - 1, 0);
    m_offsets.insert(m_offsets.end(), offsets.begin(), offsets.end());
    m_pages.push_back(numbers[kids.front()]);
    m_written += out.size();
    return out;
}

// write returns an empty string on success; any other text stops the work and is passed back as
// the cause. To be called once, after the last addPage.
QString PdfJoin::finish(const std::function<QString(const QByteArray &)> &write)
{
    if (m_offsets.size() < FirstPageObject - 1)
        m_offsets.resize(FirstPageObject - 1, 0);
    QByteArray out;
    // Written in pieces: the table of a thousand pages is a megabyte.
    const auto flush = [&](int atLeast) {
        if (out.size() < atLeast)
            return QString();
        // Writes all that has gathered once it reaches atLeast bytes; with 0 it writes whatever is
        // there.
        const QString cause = write(out);
        m_written += out.size();
        out.clear();
        return cause;
    };
    const auto begin = [&](int number) {
        // Bytes still waiting in out count too, so the offset holds whether or not a flush came
        // just before.
        m_offsets[size_t(number - 1)] = m_written + out.size();
        out += QByteArray::number(number) + " 0 obj\n";
    };
    constexpr int Piece = 64 * 1024;
    begin(CatalogObject);
    out += "<<\n/Type /Catalog\n/Pages " + QByteArray::number(PagesObject) + " 0 R\n>>\nendobj\n";
    begin(InfoObject);
    // m_info already ends in "endobj", as does the empty dictionary that stands in for it.
    out += (m_info.isEmpty() ? QByteArray("\n<<\n>>\nendobj") : m_info) + '\n';
    begin(PagesObject);
    out += "<<\n/Type /Pages\n/Kids\n[\n";
    for (const int page : m_pages) {
        out += QByteArray::number(page) + " 0 R\n";
        if (const QString cause = flush(Piece); !cause.isEmpty())
            return cause;
    }
    out += "]\n/Count " + QByteArray::number(qint64(m_pages.size()))
        + "\n/ProcSet [/PDF /Text /ImageB /ImageC]\n>>\nendobj\n";
    // Emptied here so that m_written is exactly where the table starts. The position is taken now
    // because the flushes among the entries move m_written on.
    if (const QString cause = flush(0); !cause.isEmpty())
        return cause;
    const qint64 table = m_written;
    // One more than the objects, for the free entry 0: 8 objects give "0 9" and a /Size of 9.
    const QByteArray size = QByteArray::number(qint64(m_offsets.size() + 1));
    out += "xref\n0 " + size + "\n0000000000 65535 f \n";
    for (const qint64 offset : m_offsets) {
        // The format fixes each entry at 20 bytes, so the zero padding and the blank before the
        // line end are both needed.
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
        if (const QString cause = flush(Piece); !cause.isEmpty())
            return cause;
    }
    out += "trailer\n<<\n/Size " + size + "\n/Info " + QByteArray::number(InfoObject) + " 0 R\n/Root "
        + QByteArray::number(CatalogObject) + " 0 R\n>>\nstartxref\n" + QByteArray::number(table) + "\n%%EOF\n";
    return flush(0);
}
