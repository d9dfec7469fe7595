// Pictures on the sleeve: where they come from, how they print, how they are
// kept in a document, what is refused, and taking them back.
#include "testsupport.h"
#include "audiofixtures.h"

#include "commands/picturecommands.h"
#include "commands/sleevehistory.h"
#include "documents/coverart.h"
#include "documents/documentfile.h"
#include "documents/picturetext.h"
#include "sheet/sheetexport.h"
#include "sheet/sheetgeometry.h"
#include "sheet/layout.h"
#include "sheet/sheetpainter.h"
#include "sheet/picturebudget.h"
#include "files/sleeveerror.h"

#include "app/sheetview.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QStatusBar>
#include <QCryptographicHash>
#include <QImage>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <taglib/attachedpictureframe.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <sys/stat.h>
#include <zlib.h>

#include <thread>

namespace {

// Renders one flat colour as an encoded file in memory. The 95 matters for the JPEG default, whose
// colours shift a little. Tests that later measure a colour on the page ask for PNG, which gives
// the exact value back. A format without a writer yields empty bytes, so everyKindIsRead looks at
// the supported formats before it calls this.
QByteArray imageBytes(const QSize &size, const QColor &color, const char *format = "JPG")
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 95);
    return bytes;
}

// Lower-case hex, the form in which the dump states a picture's hash, so the two compare as plain
// strings.
QString sha256(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Output that is not a JSON object gives an empty one. A missing key then reads as an empty string
// or array, and the comparison with the expected value fails there.
QJsonObject dumpOf(const QByteArray &out)
{
    return QJsonDocument::fromJson(out).object();
}

// A JPEG of `stored` pixels whose EXIF says to turn it a quarter clockwise.
QByteArray turnedJpeg(const QSize &stored)
{
    // Builds the smallest EXIF block that holds one orientation entry and puts it into an ordinary
    // JPEG. The pixels stay stored as `stored`; a reader that honours the entry reports width and
    // height exchanged, so 200 x 100 is read as 100 x 200.
    QByteArray jpeg = imageBytes(stored, Qt::darkCyan);
    // The length is passed because the bytes contain zeros; without it QByteArray would stop at
    // the first one. The same holds for the pieces below.
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    tiff += QByteArray("\x01\0", 2);                                 // one entry
    tiff += QByteArray("\x12\x01\x03\0\x01\0\0\0\x06\0\0\0", 12);    // Orientation = 6
    tiff += QByteArray(4, '\0');                                     // no next IFD
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray app1("\xFF\xE1", 2);
    // The segment's length is big-endian and counts its own two bytes but not the marker. The TIFF
    // part is 8 + 2 + 12 + 4 = 26 bytes, the body 32 with its Exif prefix, so the field says 34.
    app1.append(char((body.size() + 2) >> 8)).append(char((body.size() + 2) & 0xFF)).append(body);
    // Offset 2 is just behind the two-byte start-of-image marker, which has to stay first in the
    // file.
    return jpeg.insert(2, app1);
}

// The box of the page's pixels near `color`, in millimetres from the page's top-left.
QRectF colouredBoxMm(const QString &pdf, const QColor &color, const QString &workDir)
{
    // Draws the PDF's first page with pdftoppm at 300 dpi and scans the pixels. The page image has
    // one fixed name in `workDir`, so each call overwrites the last. An empty result means either
    // that the tool failed or that no pixel matched; a caller that expects a colour to be absent
    // should first find another one on the same PDF, as fillShowsTheMiddle does.
    const QString base = QDir(workDir).filePath(QStringLiteral("page"));
    if (QProcess::execute(QStringLiteral("pdftoppm"), {"-r", "300", "-png", "-singlefile", pdf, base}) != 0)
        return {};
    // pdftoppm adds the .png to the base name itself. The scan below casts each line to QRgb,
    // which holds only while the page loads with 32 bits a pixel.
    const QImage page(base + QStringLiteral(".png"));
    // The box starts inside out, so the first matching pixel sets all four sides. If none matches,
    // `right` stays at -1, which is the test for an empty result after the loop.
    int left = page.width(), right = -1, top = page.height(), bottom = -1;
    for (int y = 0; y < page.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = QColor::fromRgb(line[x]);
            // The three channel differences are summed. White is 565 away from the green (0, 200,
            // 0), and an edge pixel blended half and half with white is still about 280 away, so
            // soft edges do not widen the box.
            if (std::abs(c.red() - color.red()) + std::abs(c.green() - color.green())
                    + std::abs(c.blue() - color.blue()) < 40) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0)
        return {};
    // One pixel is 25.4 / 300, about 0.085 mm. A pixel's index names its left or top edge, hence
    // the + 1 on the right and bottom: a single matching pixel gives a box one pixel wide, not
    // zero.
    const double mm = 25.4 / 300;
    return QRectF(QPointF(left * mm, top * mm), QPointF((right + 1) * mm, (bottom + 1) * mm));
}

// The sleeve's picture place on the page of `page`, in millimetres from its top-left.
QRectF faceMm(const Sleeve &sleeve, const SheetPage &page)
{
    // The layout gives the place in twips from the sheet's own origin, and `originMm` says where
    // that origin lies on the page. Size and centre are converted separately and the box is then
    // moved onto its centre.
    const QRectF face = picturePlace(sleeve.layout(), sleeve.sheet()).rect;
    QRectF box(QPointF(), QSizeF(Twips::toMillimetres(face.width()), Twips::toMillimetres(face.height())));
    box.moveCenter(page.originMm + QPointF(Twips::toMillimetres(face.center().x()), Twips::toMillimetres(face.center().y())));
    return box;
}

// Compares the four edges rather than position and size, so a box that is shifted or scaled fails
// on the edge that moved. The 0.3 mm is about three and a half pixels of the 300 dpi page, room
// for rounding in the PDF and in the drawing of it.
bool near(const QRectF &a, const QRectF &b, double tolerance = 0.3)
{
    return std::abs(a.left() - b.left()) < tolerance && std::abs(a.top() - b.top()) < tolerance
        && std::abs(a.right() - b.right()) < tolerance && std::abs(a.bottom() - b.bottom()) < tolerance;
}

QString mmText(const QRectF &r)
{
    return QStringLiteral("%1,%2 %3x%4 mm").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Writes `front` as the front cover (after `other` as the back cover) into
// the ID3v2 tag of the MP3 at `path`.
bool addApicCovers(const QString &path, const QByteArray &front, const QByteArray &other)
{
    // The size is given explicitly, as image bytes contain zeros.
    const auto vector = [](const QByteArray &b) { return TagLib::ByteVector(b.constData(), uint(b.size())); };
    TagLib::MPEG::File file(QFile::encodeName(path).constData());
    // `true` creates the ID3v2 tag if the file has none, so the pointer can be used without a
    // check.
    TagLib::ID3v2::Tag *tag = file.ID3v2Tag(true);
    // The list's order is the order of the frames in the tag. The back cover goes first so that a
    // reader which simply takes the first picture is caught.
    for (auto [bytes, type] : {std::pair{other, TagLib::ID3v2::AttachedPictureFrame::BackCover},
                               std::pair{front, TagLib::ID3v2::AttachedPictureFrame::FrontCover}}) {
        auto *frame = new TagLib::ID3v2::AttachedPictureFrame;
        // The declared type stays image/jpeg whatever the bytes are. hostileCoverIsRefused relies
        // on that: it passes an SVG here and expects to be refused for what the SVG says, not for
        // its label.
        frame->setMimeType("image/jpeg");
        frame->setType(type);
        frame->setPicture(vector(bytes));
        // The tag takes ownership of the frame and frees it together with the file object, so
        // there is no delete here.
        tag->addFrame(frame);
    }
    return file.save(TagLib::MPEG::File::ID3v2);
}

// A picture of three bands, `edge` pixels each outside and `middle` between,
// across its longer side: red, green, blue.
QByteArray bandedPng(bool wide, int edge, int middle, int across)
{
    // With edge 580 and middle 640 the longer side is 1800 pixels: 0 to 579 red, 580 to 1219
    // green, 1220 to 1799 blue. `wide` only decides which axis the bands run along. PNG keeps the
    // borders between them sharp.
    const int along = 2 * edge + middle;
    QImage image(wide ? QSize(along, across) : QSize(across, along), QImage::Format_RGB32);
    for (int i = 0; i < along; ++i) {
        const QColor band = i < edge ? QColor(255, 0, 0) : i < edge + middle ? QColor(0, 200, 0) : QColor(0, 0, 255);
        for (int j = 0; j < across; ++j)
            image.setPixelColor(wide ? i : j, wide ? j : i, band);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// An SVG of 200 x 100 with `body` inside, and xlink bound.
QByteArray svg(const QByteArray &body, const QByteArray &before = QByteArray())
{
    // `before` lands ahead of the root element, the place for an XML declaration, a DOCTYPE or a
    // processing instruction. The closing "</svg>\n" is exactly seven characters, and the bomb
    // cases cut it off with chopped(7) to go on writing inside an open comment; a change to the
    // ending has to be made there too.
    return before + "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                    "width=\"200\" height=\"100\">" + body + "</svg>\n";
}

// `head`, then `fill` spaces, then `tail`, gzip-compressed as .svgz files are.
QByteArray gzip(const QByteArray &head, qint64 fill = 0, const QByteArray &tail = QByteArray())
{
    // The zeroed struct makes zlib use its own allocator. Adding 16 to the window bits selects the
    // gzip header and trailer in place of zlib's.
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    QByteArray out;
    // The filling is fed from this one block of 1 MiB, so a bomb of 256 MiB is compressed without
    // holding that much in memory.
    const QByteArray spaces(1 << 20, ' ');
    const auto feed = [&](const QByteArray &in, int flush) {
        // zlib declares its input pointer non-const but does not write through it, so the cast
        // leaves the caller's bytes alone.
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
        stream.avail_in = uInt(in.size());
        // An output chunk that comes back full may mean more is waiting, so deflate is called
        // again with a new one. Room left in the chunk means that the input is used up and, with
        // Z_FINISH, that the trailer is written.
        do {
            char chunk[1 << 16];
            stream.next_out = reinterpret_cast<Bytef *>(chunk);
            stream.avail_out = sizeof chunk;
            deflate(&stream, flush);
            out.append(chunk, qsizetype(sizeof chunk - stream.avail_out));
        } while (stream.avail_out == 0);
    };
    feed(head, Z_NO_FLUSH);
    // The last round feeds only what is left, so a fill that is no multiple of 1 MiB comes out
    // exact; a fill of zero skips the loop.
    for (qint64 left = fill; left > 0; left -= spaces.size())
        feed(spaces.left(qsizetype(std::min<qint64>(left, spaces.size()))), Z_NO_FLUSH);
    // This call is needed even for an empty tail: Z_FINISH is what ends the stream and writes the
    // checksum and length.
    feed(tail, Z_FINISH);
    deflateEnd(&stream);
    return out;
}

// A JPEG of one grey of `size`, small in memory and on disc.
QByteArray greyJpeg(const QSize &size)
{
    // One byte a pixel: the 10000 x 6000 case takes 60 MB here, where RGB32 would need 240 MB.
    QImage image(size, QImage::Format_Grayscale8);
    image.fill(128);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 50);
    return bytes;
}

// A FIFO at `path`: whoever opens it to read waits for a writer for good.
QString fifoAt(const QString &path)
{
    // Several tests and data functions may ask for a path, and an existing FIFO is used as it is.
    // Nothing in these tests writes to one, so code that follows a reference to it hangs the run
    // instead of quietly reading something.
    if (!QFileInfo(path).exists())
        mkfifo(QFile::encodeName(path).constData(), 0600);
    return path;
}

// Stands in for the dialogs when writeDocument is called without a window. It offers no file name,
// so the caller must give the path, and it agrees to both confirmations.
class NoQuestions : public DocumentQuestions
{
public:
    QString chooseSaveFile(const QString &) override { return {}; }
    bool confirmOverwrite(const QString &) override { return true; }
    bool confirmLosingCharacters(int) override { return true; }
};

} // namespace

// QtTest runs the private slots in the order declared, initTestCase first, and calls a slot once
// for each row its _data partner adds. The slots share one temporary folder, so a name used twice
// is overwritten. Some files are produced on purpose for a later step of the same test.
class TestPicture : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void printedWhereItBelongs_data();
    void printedWhereItBelongs();
    void printedWithoutLoss();
    void coverFromTheMusic_data();
    void coverFromTheMusic();
    void noMusicYet();
    void everyKindIsRead_data();
    void everyKindIsRead();
    void turnedAsExifSays();
    void savedAndOpened();
    void everyLayoutKeepsItsPicture_data();
    void everyLayoutKeepsItsPicture();
    void refusedChangesNothing_data();
    void refusedChangesNothing();
    void drawingIsReadWithinItself();
    void fiftyMegapixelsIsTheLimit();
    void decodesShareOneBudget();
    void onlyPrintedPixelsAreKept();
    void hostileCoverIsRefused();
    void windowStartsWithoutAnOutsidePicture();
    void fillShowsTheMiddle_data();
    void fillShowsTheMiddle();
    void modeWordsOfTheBatchTool_data();
    void modeWordsOfTheBatchTool();
    void damagedDocumentPictureIsRefused_data();
    void damagedDocumentPictureIsRefused();
    void everyCommandIsTakenBack();
    void coarsePictureIsWarnedAbout();
    void withoutPictureDrawsAsBefore();
    void inTheWindow();
    void coverInTheWindow();

private:
    // Removed with its contents when the test object goes, FIFOs included.
    QTemporaryDir m_dir;
};

void TestPicture::initTestCase()
{
    isolateSettings();
    // The later slots build their paths in this folder. A failure in initTestCase makes QtTest
    // leave the other slots out, so they need not check it again.
    QVERIFY(m_dir.isValid());
}

void TestPicture::printedWhereItBelongs_data()
{
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<QString>("mode");
    // Proportions of 1:3 and 3:1 on a square face make the height the limit in one row and the
    // width in the other.
    QTest::newRow("tall, fit") << QSize(600, 1800) << "fit";
    QTest::newRow("wide, fit") << QSize(1800, 600) << "fit";
    QTest::newRow("tall, fill") << QSize(600, 1800) << "fill";
    QTest::newRow("wide, fill") << QSize(1800, 600) << "fill";
}

// The printed rectangle, measured on the PDF: the whole picture in proportion
// inside the back face, or the whole face covered.
void TestPicture::printedWhereItBelongs()
{
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    QFETCH(QSize, pixels);
    QFETCH(QString, mode);
    const QColor green(0, 200, 0);
    // PNG, because the box on the page is found by the colour and JPEG would shift it.
    const QString image = writeFile(m_dir.filePath("measured.png"), imageBytes(pixels, green, "PNG"));

    Sleeve sleeve;
    PictureCommands::placePicture(sleeve, PictureCommands::readPictureFile(image), *pictureModeFromName(mode));
    const QString pdf = m_dir.filePath("measured.pdf");
    // Where the print area lies on the page, true size (the sleeve's own place is measured in test_batch).
    const SheetPage page = sleevePage(sleeve, QPageSize(QPageSize::A4));
    // The same `page` goes to the export and to faceMm below. Both must use one origin, or the
    // measured and the expected box would differ by the offset between them.
    exportSheetPdf(sleeve.sheet(), pdf, page);
    const QRectF printed = colouredBoxMm(pdf, green, m_dir.path());
    // Without this check a failed drawing of the page would show only as a confusing mismatch of
    // boxes.
    QVERIFY(!printed.isEmpty());
    // At true size: millimetres on paper are the sheet's.
    QRectF expected = faceMm(sleeve, page);
    if (mode == "fit") {
        // The smaller ratio wins, so the whole picture stays inside. For 600 x 1800 on a face of
        // about 121.9 mm a side, the ratios are 0.203 and 0.068 mm a pixel; the second gives 40.6
        // x 121.9 mm, centred. In fill mode the expected box stays the face itself.
        const double shrink = std::min(expected.width() / pixels.width(), expected.height() / pixels.height());
        const QPointF centre = expected.center();
        expected.setSize(QSizeF(pixels) * shrink);
        expected.moveCenter(centre);
    }
    QVERIFY2(near(printed, expected),
             qPrintable(QStringLiteral("printed %1, expected %2").arg(mmText(printed), mmText(expected))));
}

// A photograph is stored in the PDF without the writer's own JPEG, and no
// finer than 300 dpi at its printed size.
void TestPicture::printedWithoutLoss()
{
    QImage noise(3000, 3000, QImage::Format_RGB32);
    // A fixed seed gives the same noise in each run. The shift by 8 takes the upper 24 bits of the
    // generator, the better mixed ones, as the colour.
    quint32 seed = 1;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, (seed = seed * 1664525u + 1013904223u) >> 8);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    noise.save(&buffer, "JPG", 90);
    const QString image = writeFile(m_dir.filePath("noise.jpg"), bytes);

    Sleeve sleeve;
    PictureCommands::placePicture(sleeve, PictureCommands::readPictureFile(image), PictureMode::Fill);
    const QString pdf = m_dir.filePath("noise.pdf");
    exportSheetPdf(sleeve.sheet(), pdf, sleevePage(sleeve, QPageSize(QPageSize::A4)));
    const QByteArray data = readFile(pdf);
    // DCTDecode is the PDF filter name for JPEG data. Its absence shows that the pixels were not
    // put through a second lossy step, nor the file's own JPEG stream passed on.
    QVERIFY(!data.contains("/DCTDecode"));
    // The back face is 4.8 inches a side: about 1440 pixels at 300 dpi, not 3000.
    const QRectF face = picturePlace(sleeve.layout(), sleeve.sheet()).rect;
    // The picture and the face are both square, so fill cuts nothing off and the stored width is
    // the face's: 4.8 x 300 = 1440. The ceiling rounds a partial pixel up, so the resolution does
    // not fall below 300 dpi.
    const int expected = int(std::ceil(face.width() / Twips::PerInch * 300));
    QVERIFY2(data.contains(QStringLiteral("/Width %1").arg(expected).toLatin1()), data.left(2000).constData());
}

void TestPicture::coverFromTheMusic_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("MP3 with APIC") << "mp3";
    QTest::newRow("FLAC with PICTURE") << "flac";
    QTest::newRow("cover.jpg in the folder") << "folder";
    QTest::newRow("the CUE sheet's music file") << "cue";
}

// Through the batch tool: a drop, then "picture cover".
void TestPicture::coverFromTheMusic()
{
    QFETCH(QString, kind);
    // A folder for each kind, so the Cover.JPG of one row cannot be found by another.
    const QString folder = m_dir.filePath("music-" + kind);
    QDir().mkpath(folder);
    // The two covers differ in colour and in size, so taking the wrong one fails both the hash and
    // the pixel check below.
    const QByteArray front = imageBytes(QSize(300, 300), Qt::red);
    const QByteArray other = imageBytes(QSize(200, 100), Qt::blue);
    // The folder row uses a WAV to which no cover is added; the image lying beside it is then the
    // only source.
    const QString audio = folder + (kind == "flac" ? "/01.flac" : kind == "folder" ? "/01.wav" : "/01.mp3");
    if (!makeAudio(audio, 1, "Artist", "Title"))
        QSKIP("the audio encoders are not installed");
    if (kind == "mp3" || kind == "cue") {
        // The back cover comes first; the front cover is the one taken.
        QVERIFY(addApicCovers(audio, front, other));
    } else if (kind == "flac") {
        TagLib::FLAC::File file(QFile::encodeName(audio).constData());
        auto *picture = new TagLib::FLAC::Picture;
        picture->setType(TagLib::FLAC::Picture::FrontCover);
        picture->setMimeType("image/jpeg");
        picture->setData(TagLib::ByteVector(front.constData(), uint(front.size())));
        // The file object takes ownership of the picture, as the tag does in addApicCovers.
        file.addPicture(picture);
        QVERIFY(file.save());
    } else {
        // The capitals are deliberate: the name has to be recognised regardless of case, and
        // back.jpg next to it must not be taken.
        writeFile(folder + "/Cover.JPG", front);
        writeFile(folder + "/back.jpg", other);
    }
    // A folder dropped whole gives its first music file; a CUE sheet the first
    // of its files that lies beside it.
    QStringList steps{"drop", "1", kind == "folder" ? folder : audio};
    // The CUE sheet takes the place of the drop. Its first FILE does not exist in the folder, so
    // the cover can only come from the second, 01.mp3.
    if (kind == "cue")
        steps = QStringList{"cue", writeFile(folder + "/album.cue",
                                             "PERFORMER \"A\"\nTITLE \"B\"\nFILE \"missing.flac\" WAVE\n"
                                             "FILE \"01.mp3\" MP3\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n")};
    // The steps work on one sleeve in order: the music has to be there before "picture cover"
    // looks for it, and the dump comes last to show the result.
    const ProgramRun r = runBatch(steps + QStringList{"picture", "cover", "dump"});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    const QJsonObject picture = dumpOf(r.out)["picture"].toObject();
    // Equal hashes mean the cover's bytes were taken as they are, not encoded again.
    QCOMPARE(picture["sha256"].toString(), sha256(front));
    QCOMPARE(picture["pixels"].toArray(), (QJsonArray{300, 300}));
    // No mode word was given after "cover", so this also checks the default.
    QCOMPARE(picture["mode"].toString(), QStringLiteral("fit"));
}

void TestPicture::noMusicYet()
{
    const ProgramRun r = runBatch({"picture", "cover"});
    // Exit code 1 is a step that was understood but could not be done. A word the tool does not
    // know ends with 2, see modeWordsOfTheBatchTool_data.
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(QString::fromUtf8(r.err).contains(QStringLiteral("Музыки ещё нет")), r.err.constData());
    // A folder without music says the same.
    const ProgramRun empty = runBatch({"drop", "1", m_dir.path() + "/nothing-here", "picture", "cover"});
    QCOMPARE(empty.exitCode, 1);
}

void TestPicture::everyKindIsRead_data()
{
    QTest::addColumn<QByteArray>("format");
    for (const char *format : {"PNG", "JPG", "WEBP", "BMP", "GIF", "TIFF"})
        QTest::newRow(format) << QByteArray(format);
}

// By their content, whatever their names say.
void TestPicture::everyKindIsRead()
{
    QFETCH(QByteArray, format);
    if (format == "GIF") {
        // Qt reads GIF but writes none: a 1 x 1 picture by hand.
        const QByteArray gif = QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==");
        QCOMPARE(decodePicture(gif, "x.gif").size(), QSize(1, 1));
        return;
    }
    // Qt lists its formats in lower case, hence toLower. WEBP and TIFF come from optional plugins,
    // so their absence skips the row instead of failing it.
    if (!QImageWriter::supportedImageFormats().contains(format.toLower()))
        QSKIP("no image plugin for this kind (qt6-image-formats-plugins)");
    // The file ends in .picture, which names no format, so only the content can tell the reader
    // what it is.
    const QString path = writeFile(m_dir.filePath("kind." + format.toLower() + ".picture"),
                                   imageBytes(QSize(64, 48), Qt::darkYellow, format.constData()));
    const SheetPicture picture = PictureCommands::readPictureFile(path);
    QCOMPARE(picture.image.size(), QSize(64, 48));
    // The picture keeps the file's bytes beside the decoded image; the document is later written
    // from these bytes.
    QCOMPARE(picture.bytes, readFile(path));
}

void TestPicture::turnedAsExifSays()
{
    const QString image = writeFile(m_dir.filePath("turned.jpg"), turnedJpeg(QSize(200, 100)));
    const ProgramRun r = runBatch({"picture", image, "dump"});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    // Stored as 200 x 100. The dump gives the size after the quarter turn, the one the layout has
    // to work with.
    QCOMPARE(dumpOf(r.out)["picture"].toObject()["pixels"].toArray(), (QJsonArray{100, 200}));
}

void TestPicture::savedAndOpened()
{
    // A JPEG with an EXIF turn, so a save that encoded the turned pixels anew would change the
    // hash and be noticed.
    const QByteArray bytes = turnedJpeg(QSize(640, 480));
    const QString image = writeFile(m_dir.filePath("kept.jpg"), bytes);
    const QString doc = m_dir.filePath("kept.tnl");
    const ProgramRun saved = runBatch({"rows", "30", "picture", image, "fill", "save", doc, "dump"});
    QVERIFY2(saved.exitCode == 0, saved.err.constData());
    const ProgramRun opened = runBatch({"open", doc, "dump"});
    QVERIFY2(opened.exitCode == 0, opened.err.constData());
    QJsonObject before = dumpOf(saved.out), after = dumpOf(opened.out);
    QCOMPARE(before["picture"].toObject()["sha256"].toString(), sha256(bytes));
    // The two runs differ in history by nature: the first has steps to undo, the second has only
    // opened a file. These keys are removed so that the rest of the dump can be compared whole.
    for (const char *history : {"canUndo", "canRedo"}) {
        before.remove(history);
        after.remove(history);
    }
    QCOMPARE(after, before);

    // The bytes in the document are the file's, whole.
    Sleeve sleeve;
    QVERIFY(OpenDocument(sleeve, doc));
    QCOMPARE(sleeve.sheet().picture()->bytes, bytes);

    // A sleeve without a picture writes the document it always has.
    const QString plain = m_dir.filePath("plain.tnl");
    QCOMPARE(runBatch({"rows", "30", "save", plain}).exitCode, 0);
    const QByteArray plainBytes = readFile(plain);
    // For 30 rows this is 129 line ends. One more header line for a sleeve without a picture would
    // break the count.
    QCOMPARE(plainBytes.count("\r\n"), 4 * 30 + 9);
    // With a picture the document names its form; the records are the same.
    const QByteArray withPicture = readFile(doc);
    QVERIFY(withPicture.startsWith("#Tarnisol 2\r\nlayout=envelope\r\nrows=30\r\n"));
    // The plain document without its first line has to be the tail of the one with the picture. So
    // whatever a picture adds stands ahead of the records, and the records themselves are byte for
    // byte the same.
    QVERIFY(withPicture.endsWith(plainBytes.mid(plainBytes.indexOf("\r\n") + 2)));
}

void TestPicture::everyLayoutKeepsItsPicture_data()
{
    // `place` is the name the dump must give for the picture's place in that layout; none was
    // named on the command line, so the layout has to supply it.
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("place");
    QTest::newRow("envelope") << "envelope" << "back";
    QTest::newRow("jewel case") << "jewel" << "booklet";
    QTest::newRow("DVD box") << "dvd" << "front";
    QTest::newRow("disc label") << "label" << "disc";
}

// Each case puts the picture on its own place, and its document brings it back.
void TestPicture::everyLayoutKeepsItsPicture()
{
    QFETCH(QString, layout);
    QFETCH(QString, place);
    const QString image = writeFile(m_dir.filePath("case.png"), imageBytes(QSize(900, 900), Qt::darkRed, "PNG"));
    const QString doc = m_dir.filePath(layout + ".tnl");
    const ProgramRun saved = runBatch({"layout", layout, "picture", image, "fill", "save", doc, "dump"});
    QVERIFY2(saved.exitCode == 0, saved.err.constData());
    const QJsonObject picture = dumpOf(saved.out)["picture"].toObject();
    QCOMPARE(picture["place"].toString(), place);

    // A new sleeve starts with the default layout, so the name checked below can only come from
    // the document.
    Sleeve sleeve;
    QVERIFY(OpenDocument(sleeve, doc));
    QCOMPARE(sleeve.layout().name, layout);
    const QRectF face = picturePlace(sleeve.layout(), sleeve.sheet()).rect;
    // In fill mode the picture's own rectangle and the place it was put on are the same. Both are
    // checked, since the document has to bring back each of them.
    QCOMPARE(sleeve.sheet().picture()->rect, face);
    QCOMPARE(sleeve.sheet().picture()->placeRect, face);
    const ProgramRun opened = runBatch({"open", doc, "dump"});
    // The whole picture object is compared, so place, mode, size and hash have to survive
    // together.
    QCOMPARE(dumpOf(opened.out)["picture"].toObject(), picture);
}

void TestPicture::refusedChangesNothing_data()
{
    // `name` is the file written, and the message has to repeat it. `why` is the part of the
    // message that proves the refusal came from the intended check and not from an earlier one.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("why");
    const QByteArray jpeg = imageBytes(QSize(400, 300), Qt::yellow);
    QTest::newRow("truncated JPEG") << "cut.jpg" << jpeg.left(jpeg.size() / 2) << "обрезан";
    QTest::newRow("text named .jpg") << "text.jpg" << QByteArray("not a picture at all\n") << "не картинка";
    QTest::newRow("empty file") << "empty.png" << QByteArray() << "пуст";

    // 400 megapixels in a few kilobytes: refused by its header, never decoded.
    QImage bomb(20000, 20000, QImage::Format_Mono);
    bomb.fill(0);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    bomb.save(&buffer, "PNG");
    QTest::newRow("20000 x 20000 PNG") << "bomb.png" << png << "слишком большая: 20000 × 20000";
    // One byte more than 16 x 1024 x 1024, so the row sits right on the far side of the limit.
    QTest::newRow("over 16 MiB") << "huge.bmp" << QByteArray(16 * 1024 * 1024 + 1, 'B') << "16";
    // Half a JPEG with its end marker after: the markers look whole, the scans are not.
    QTest::newRow("JPEG cut short, end marker after") << "cut-ended.jpg" << jpeg.left(jpeg.size() / 2) + "\xFF\xD9"
                                                      << "обрезан";
    // Above the limit that fiftyMegapixelsIsTheLimit approaches from below with 40 megapixels.
    QTest::newRow("60 megapixels") << "60mp.jpg" << greyJpeg(QSize(10000, 6000)) << "слишком большая: 10000 × 6000";

    // SVG pictures that point outside themselves: Qt's reader would open the
    // FIFO and wait for good, or take the local picture's pixels.
    const QString fifo = fifoAt(m_dir.filePath("svg-fifo"));
    // A good picture in the same folder as the SVG files. A reader that followed the absolute
    // path, the URL or the relative name would succeed, so a refusal can only come from the
    // reference itself.
    const QString local = writeFile(m_dir.filePath("private.png"), imageBytes(QSize(40, 40), Qt::red, "PNG"));
    // An SVG whose only content is an <image> with this reference, used for the rows that differ
    // in nothing but the address.
    const auto image = [](const QString &href) {
        return svg("<image width=\"200\" height=\"100\" xlink:href=\"" + href.toUtf8() + "\"/>");
    };
    const QString outside = QStringLiteral("вне картинки");
    QTest::newRow("SVG image from a FIFO") << "fifo.svg" << image(fifo) << outside;
    QTest::newRow("SVG image from a local picture") << "local.svg" << image(local) << outside;
    QTest::newRow("SVG image by a file URL") << "url.svg" << image("file://" + local) << outside;
    QTest::newRow("SVG image by a relative name") << "relative.svg" << image("private.png") << outside;
    // A bare fragment is allowed in a <use> or a fill, as drawingIsReadWithinItself shows, but not
    // as the source of an <image>.
    QTest::newRow("SVG image named like an id") << "hash.svg" << image("#private") << outside;
    QTest::newRow("SVG use of another file") << "use.svg"
                                             << svg("<use xlink:href=\"" + local.toUtf8() + "#x\"/>") << outside;
    QTest::newRow("SVG plain href") << "href.svg" << svg("<image width=\"9\" height=\"9\" href=\"" + local.toUtf8() + "\"/>")
                                    << outside;
    QTest::newRow("SVG fill from outside") << "fill.svg" << svg("<rect width=\"9\" height=\"9\" fill=\"url(/x.svg#g)\"/>")
                                           << outside;
    // The instruction stands ahead of the root element, so a check that walks only the elements
    // would miss it.
    QTest::newRow("SVG style sheet from a FIFO")
        << "pi.svg" << svg("<rect width=\"9\" height=\"9\"/>",
                           "<?xml-stylesheet type=\"text/css\" href=\"" + fifo.toUtf8() + "\"?>\n")
        << "xml-stylesheet";
    QTest::newRow("SVG style import") << "import.svg" << svg("<style>@import url(" + fifo.toUtf8() + ");</style>")
                                      << "@import";
    // CDATA hides nothing from the check: the style text is the same once the XML is parsed.
    QTest::newRow("SVG style url") << "css.svg" << svg("<style><![CDATA[rect { fill: url('" + local.toUtf8() + "') }]]></style>")
                                   << outside;
    QTest::newRow("SVG external entity")
        << "entity.svg" << svg("<text>&x;</text>", "<!DOCTYPE svg [<!ENTITY x SYSTEM \"" + fifo.toUtf8() + "\">]>\n")
        << "DOCTYPE";
    QTest::newRow("SVG nested entities")
        << "laughs.svg" << svg("<text>&b;</text>", "<!DOCTYPE svg [<!ENTITY a \"ha\"><!ENTITY b \"&a;&a;&a;\">]>\n")
        << "DOCTYPE";
    // An SVG inside the SVG would be read by Qt without these checks.
    QTest::newRow("SVG in an SVG's data URI")
        << "inner.svg" << image("data:image/svg+xml;base64," + QString::fromLatin1(image(fifo).toBase64())) << "внутри SVG";
    // The same PNG as in the 20000 x 20000 row. The pixel limit has to hold for a picture carried
    // inside a drawing as well as for a file.
    QTest::newRow("SVG with a 400-megapixel data URI")
        << "inner-bomb.svg" << image("data:image/png;base64," + QString::fromLatin1(png.toBase64())) << "мегапикселей";
    // Ten <use>s of ten of ten ...: nine levels ask for a billion shapes.
    QByteArray levels = "<defs><rect id=\"l0\" width=\"1\" height=\"1\"/>";
    // Each level uses the one below ten times: l1 is 10 rectangles, l2 is 100, l9 is 10^9. The
    // file itself holds only 91 <use> elements, so the count has to be made on what they expand
    // to, not on the elements.
    for (int level = 1; level <= 9; ++level) {
        levels += "<g id=\"l" + QByteArray::number(level) + "\">";
        for (int i = 0; i < 10; ++i)
            levels += "<use xlink:href=\"#l" + QByteArray::number(level - 1) + "\"/>";
        levels += "</g>";
    }
    QTest::newRow("SVG of a billion uses") << "uses.svg" << svg(levels + "</defs><use xlink:href=\"#l9\"/>") << "<use>";
    QTest::newRow("SVG using itself") << "loop.svg" << svg("<g id=\"a\"><use xlink:href=\"#a\"/></g>") << "по кругу";
    // 300 groups inside the root. The depth is refused by number, before a recursive reader could
    // run out of stack.
    QTest::newRow("SVG deeper than 256") << "deep.svg" << svg(QByteArray("<g>").repeated(300) + QByteArray("</g>").repeated(300))
                                         << "256";
    // 64 MiB of spaces in 64 KB: inflated no further than 16 MiB.
    QTest::newRow("svgz bomb") << "bomb.svgz" << gzip(svg("<!--").chopped(7), 64 << 20, "--></svg>") << "16 МиБ";
    // A gzip trailer is eight bytes, so cutting twelve also removes the last four of the
    // compressed data.
    QTest::newRow("svgz cut short") << "cut.svgz" << gzip(svg("<rect width=\"9\" height=\"9\"/>")).chopped(12)
                                    << "обрезан";
    QTest::newRow("SVG that is no XML") << "broken.svg" << QByteArray("<svg><g></svg>") << "XML";
}

void TestPicture::refusedChangesNothing()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    // A good picture goes on first. An empty sleeve could not show whether the refused file had
    // removed or replaced something.
    const QString good = writeFile(m_dir.filePath("good.png"), imageBytes(QSize(500, 500), Qt::gray, "PNG"));
    const QString bad = writeFile(m_dir.filePath(name), bytes);

    // The steps count as picture 1, dump 2, picture 3, dump 4. Without --keep-going the run would
    // end at step 3 and leave no b.json to compare.
    const ProgramRun r = runBatch({"--keep-going", "picture", good, "dump", m_dir.filePath("a.json"),
                                   "picture", bad, "fill", "dump", m_dir.filePath("b.json")});
    // Going on after a failed step does not hide it: the exit code still reports the failure.
    QCOMPARE(r.exitCode, 1);
    const QString err = QString::fromUtf8(r.err);
    QVERIFY2(err.contains(QStringLiteral("step 3 (picture)")) && err.contains(name) && err.contains(why),
             r.err.constData());
    // The refused step also asked for "fill" while the good picture is in "fit". Equal dumps show
    // that neither the picture nor its mode was touched.
    QCOMPARE(readFile(m_dir.filePath("b.json")), readFile(m_dir.filePath("a.json")));
}

// A drawing that keeps to itself is read: a DOCTYPE with a plain entity, a
// gradient, a <use>, a link and a picture carried as a data: URI, drawn 3000
// pixels along its longer side; the same as .svgz.
void TestPicture::drawingIsReadWithinItself()
{
    // The drawing puts a different colour in three places, so that each kind of inner reference
    // leaves a pixel to check: red from the gradient, green from the <use>, blue from this
    // embedded PNG. The space before "data:" in the reference has to be tolerated.
    const QByteArray dot = imageBytes(QSize(10, 10), Qt::blue, "PNG");
    const QByteArray drawing = svg(
        "<desc>&name;</desc><defs><linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"#f00\"/>"
        "<stop offset=\"1\" stop-color=\"#f00\"/></linearGradient><rect id=\"r\" width=\"50\" height=\"50\"/></defs>"
        "<rect width=\"200\" height=\"100\" style=\"fill: url(#g)\"/><use xlink:href=\"#r\" x=\"150\" y=\"50\" fill=\"#0f0\"/>"
        "<image x=\"0\" y=\"50\" width=\"50\" height=\"50\" xlink:href=\" data:image/png;base64," + dot.toBase64() + "\"/>"
        "<a xlink:href=\"https://example.org/\"><rect width=\"1\" height=\"1\" fill=\"#f00\"/></a>",
        "<?xml version=\"1.0\"?>\n<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
        "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\" [<!ENTITY name \"Tarnisol\">]>\n");
    for (const QByteArray &bytes : {drawing, gzip(drawing)}) {
        const QImage image = decodePicture(bytes, "drawing.svg");
        // The drawing is 200 x 100, so the longer side of 3000 makes the scale 15.
        QCOMPARE(image.size(), QSize(3000, 1500));
        // Pixel (750, 375) is (50, 25) in the drawing, on the gradient; (2625, 1125) is (175, 75),
        // inside the used square that starts at (150, 50); (375, 1125) is (25, 75), inside the
        // embedded picture.
        QCOMPARE(image.pixelColor(750, 375), QColor(Qt::red));
        QCOMPARE(image.pixelColor(2625, 1125), QColor(Qt::green));
        QCOMPARE(image.pixelColor(375, 1125), QColor(Qt::blue));
    }
    // Ten thousand shapes, each of which may cover the whole: drawn smaller,
    // and still at 300 dpi over the 120 mm of a disc.
    QByteArray shapes;
    // Counting up from 0x100000 keeps the colour at six hex digits and makes each one different.
    for (int i = 0; i < 10000; ++i)
        shapes += "<rect width=\"100\" height=\"100\" fill=\"#" + QByteArray::number(0x100000 + i, 16) + "\"/>";
    const QImage many = decodePicture(svg(shapes), "many.svg");
    // The lower bound is 120 / 25.4 x 300, cut to 1417 pixels; the upper one shows that the size
    // really was reduced because of the number of shapes.
    QVERIFY2(many.width() < 3000 && many.width() >= int(120 / 25.4 * 300), qPrintable(QString::number(many.width())));

    const QString path = writeFile(m_dir.filePath("drawing.svgz"), gzip(drawing));
    const ProgramRun r = runBatch({"picture", path, "dump"});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QCOMPARE(dumpOf(r.out)["picture"].toObject()["pixels"].toArray(), (QJsonArray{3000, 1500}));
}

// 40 megapixels of colour decode into 160 MB, above Qt's own default limit
// of 128 MiB: they are read. 60 are too large (refusedChangesNothing).
void TestPicture::fiftyMegapixelsIsTheLimit()
{
    QByteArray bytes;
    {
        // The block frees this image, 120 MB by itself, before the file is decoded. It is in
        // colour because a grey JPEG could decode into one byte a pixel and stay below Qt's limit.
        QImage image(8000, 5000, QImage::Format_RGB888);
        image.fill(QColor(20, 120, 200));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&buffer, "JPG", 50));
    }
    const QString path = writeFile(m_dir.filePath("40mp.jpg"), bytes);
    const ProgramRun r = runBatch({"picture", path, "dump"});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QCOMPARE(dumpOf(r.out)["picture"].toObject()["pixels"].toArray(), (QJsonArray{8000, 5000}));

    // The decode took what it costs from the program's budget and gave it back.
    const SheetPicture picture = PictureCommands::readPictureFile(path);
    // `picture` is still alive when the budget is checked below. What was reserved covers the
    // decoding only and is returned while the decoded image is kept.
    QCOMPARE(picture.image.size(), QSize(8000, 5000));
    // 8000 x 5000 x 4 is 160,000,000 bytes. The peak is a high-water mark of the whole program and
    // may be higher from other tests, hence at least.
    QVERIFY(PictureBudget::shared().peak() >= qint64(8000) * 5000 * 4);
    QCOMPARE(PictureBudget::shared().inUse(), qint64(0));
}

// What one decode holds another waits for; a stop ends the wait.
void TestPicture::decodesShareOneBudget()
{
    // A budget of its own with small numbers, so the sums are easy to follow and the shared one is
    // left alone.
    PictureBudget budget(100);
    std::optional<PictureBudget::Reservation> first = budget.reserve(70);
    QVERIFY(first);
    std::atomic_bool secondHeld{false};
    // Not atomic: the main thread reads it only after join, which orders the two accesses.
    qint64 secondBytes = 0;
    std::thread second([&] {
        // 70 + 50 is more than 100, so this call blocks until the first reservation is gone. Its
        // own reservation ends with the lambda, which is why nothing is in use after the join.
        const std::optional<PictureBudget::Reservation> r = budget.reserve(50);
        secondBytes = r ? r->bytes() : -1;
        secondHeld = true;
    });
    // Time for the thread to reach its wait. On a slow machine the check below may run before the
    // thread does, but it cannot fail for that reason.
    QTest::qWait(200);
    QVERIFY(!secondHeld);
    QCOMPARE(budget.inUse(), qint64(70));
    // Giving the 70 back lets the second go on. It has to come before the join, or both threads
    // would wait for each other.
    first.reset();
    second.join();
    QCOMPARE(secondBytes, qint64(50));
    QCOMPARE(budget.inUse(), qint64(0));
    // Still 70 and not 120: the two were not held at the same time, and the second alone took only
    // 50.
    QCOMPARE(budget.peak(), qint64(70));

    // More than the whole budget waits for all of it.
    QCOMPARE(budget.reserve(500)->bytes(), qint64(100));
    // The reservation of the line above was a temporary and has already been returned, otherwise
    // this call would wait on its own thread.
    std::optional<PictureBudget::Reservation> held = budget.reserve(60);
    const std::atomic_bool stop{true};
    // Another 60 does not fit beside the 60 held, and no other thread is there to release them.
    // Only the stop flag, set beforehand, lets the call return, with no reservation and the sum
    // unchanged.
    QVERIFY(!budget.reserve(60, &stop));
    QCOMPARE(budget.inUse(), qint64(60));
}

// What a collection keeps of a large cover: the pixels that print, so the
// PDF carries the same picture.
void TestPicture::onlyPrintedPixelsAreKept()
{
    // 3000 x 2000 fitted into a width of about 1440 pixels at 300 dpi prints as roughly 1440 x
    // 960, which is where the bounds of 1500 and 1000 below come from.
    const QString path = writeFile(m_dir.filePath("large-cover.jpg"), imageBytes(QSize(3000, 2000), Qt::darkGreen));
    Sleeve sleeve;
    PictureCommands::placePicture(sleeve, PictureCommands::readPictureFile(path), PictureMode::Fit);
    const SheetPage page = sleevePage(sleeve, QPageSize(QPageSize::A4));
    const QRegularExpression size(QStringLiteral("/Width (\\d+)\\s*/Height (\\d+)"));
    // The first image in the PDF with its width and height, as one piece of text; the same piece
    // is taken again after the reduction.
    const QString before = size.match(QString::fromLatin1(sheetPdf(sleeve.sheet(), page))).captured(0);
    PictureCommands::keepPrintedPixels(sleeve);
    const QSize kept = sleeve.sheet().picture()->image.size();
    QVERIFY2(kept.width() < 1500 && kept.height() < 1000, qPrintable(QStringLiteral("%1 x %2").arg(kept.width()).arg(kept.height())));
    // Two failed matches would be equal empty strings, so the comparison means something only if
    // the first match was found.
    QVERIFY(!before.isEmpty());
    QCOMPARE(size.match(QString::fromLatin1(sheetPdf(sleeve.sheet(), page))).captured(0), before);
}

// The hostile SVG as a music file's cover, and an .svgz bomb as the cover of
// six albums of a collection, whose workers decode at the same time.
void TestPicture::hostileCoverIsRefused()
{
    const QString audio = m_dir.filePath("hostile-cover/01.mp3");
    if (!makeAudio(audio, 1, "Artist", "Title"))
        QSKIP("the audio encoders are not installed");
    const QString fifo = fifoAt(m_dir.filePath("cover-fifo"));
    // The reference is to a FIFO, so a reader that opened it would hang here instead of returning
    // an error.
    const QByteArray outside = svg("<image width=\"200\" height=\"100\" xlink:href=\"" + fifo.toUtf8() + "\"/>");
    QVERIFY(addApicCovers(audio, outside, imageBytes(QSize(60, 30), Qt::black)));
    const ProgramRun r = runBatch({"drop", "1", audio, "picture", "cover"});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(QString::fromUtf8(r.err).contains(QStringLiteral("вне картинки")), r.err.constData());

    const QString root = m_dir.filePath("bomb-collection");
    // 256 MiB of spaces, sixteen times the limit for an inflated drawing, while the compressed
    // file stays far too small to be refused by its size.
    const QByteArray bomb = gzip(svg("<!--").chopped(7), 256 << 20, "--></svg>");
    for (int album = 1; album <= 6; ++album) {
        const QString folder = QStringLiteral("%1/Album %2").arg(root).arg(album);
        QVERIFY(makeAudio(folder + "/01.wav", 1, "Artist", "Title"));
        // Named cover.jpg so that it is found as the folder's cover; the content is gzip all the
        // same.
        writeFile(folder + "/cover.jpg", bomb);
    }
    const QString out = m_dir.filePath("bomb-sleeves");
    const ProgramRun collection = runBatch({"collection", root, out});
    QVERIFY2(collection.exitCode == 0, collection.err.constData());
    // A refused cover costs an album its picture, not its sleeve: six PDFs are made, the run ends
    // with 0, and the message appears once for each album.
    QCOMPARE(QDir(out).entryList({"*.pdf"}, QDir::Files).size(), 6);
    QCOMPARE(QString::fromUtf8(collection.err).count(QStringLiteral("распакованный SVG больше 16 МиБ")), 6);
}

// A small document whose SVG picture points at a FIFO, opened at start: the
// window comes up and says why the document's picture is not taken.
void TestPicture::windowStartsWithoutAnOutsidePicture()
{
    const QString fifo = fifoAt(m_dir.filePath("window-fifo"));
    Sleeve made;
    // Only the bytes are filled in, and the image is left empty. readPictureFile would refuse this
    // SVG, so the document has to be made by going round it.
    SheetPicture outside;
    outside.bytes = svg("<image width=\"200\" height=\"100\" xlink:href=\"" + fifo.toUtf8() + "\"/>");
    PictureCommands::placePicture(made, outside, PictureMode::Fit);
    const QString doc = m_dir.filePath("outside.tnl");
    NoQuestions questions;
    QVERIFY(writeDocument(made, doc, questions));

    Sleeve sleeve;
    ModalAnswers answers;
    // The answer is prepared before the window exists: a message box is modal and would otherwise
    // hold the test with nobody to close it.
    answers.box(QMessageBox::Ok);
    {
        MainWindow main(sleeve, doc);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        // The box may come up only after the window is exposed, from the event loop, so the check
        // is repeated for a while.
        QTRY_VERIFY(answers.allGiven());
    }
    const QString message = answers.shown.value(0);
    QVERIFY2(message.contains(fifo) && message.contains(QStringLiteral("вне картинки")), qPrintable(message));
    QVERIFY(!sleeve.sheet().picture());
}

void TestPicture::fillShowsTheMiddle_data()
{
    QTest::addColumn<bool>("wide");
    QTest::newRow("wide") << true;
    QTest::newRow("tall") << false;
}

// Red, green and blue bands across the picture, the green a little wider
// than the part of it the face shows: filled, the face shows green alone.
void TestPicture::fillShowsTheMiddle()
{
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    QFETCH(bool, wide);
    // 1800 pixels along and 600 across, on a square face: fill shows the middle 600, pixels 600 to
    // 1199. Green runs from 580 to 1219, so 20 spare pixels on each side keep smoothing at the
    // edge from mixing in a neighbour. A cut more than that off the middle brings red or blue into
    // view.
    const QString image = writeFile(m_dir.filePath("bands.png"), bandedPng(wide, 580, 640, 600));
    Sleeve sleeve;
    PictureCommands::placePicture(sleeve, PictureCommands::readPictureFile(image), PictureMode::Fill);
    const QString pdf = m_dir.filePath("bands.pdf");
    const SheetPage page = sleevePage(sleeve, QPageSize(QPageSize::A4));
    exportSheetPdf(sleeve.sheet(), pdf, page);
    const QRectF green = colouredBoxMm(pdf, QColor(0, 200, 0), m_dir.path());
    const QRectF face = faceMm(sleeve, page);
    // Checked before the two absences below, because it proves that the page was drawn and can be
    // read.
    QVERIFY2(near(green, face), qPrintable(QStringLiteral("green %1, face %2").arg(mmText(green), mmText(face))));
    QVERIFY2(colouredBoxMm(pdf, QColor(255, 0, 0), m_dir.path()).isEmpty(), "the red band shows");
    QVERIFY2(colouredBoxMm(pdf, QColor(0, 0, 255), m_dir.path()).isEmpty(), "the blue band shows");
}

void TestPicture::modeWordsOfTheBatchTool_data()
{
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("fitText");
    QTest::newRow("fit") << QStringList{"fit", "dump"} << 0 << "fit" << false;
    QTest::newRow("fill") << QStringList{"fill", "dump"} << 0 << "fill" << false;
    QTest::newRow("none given") << QStringList{"dump"} << 0 << "fit" << false;
    // "fit on" and "fit off" can only be the step.
    QTest::newRow("the fit step after") << QStringList{"fit", "on", "dump"} << 0 << "fit" << true;
    QTest::newRow("fill, then the fit step") << QStringList{"fill", "fit", "on", "dump"} << 0 << "fill" << true;
    QTest::newRow("fit, then the fit step") << QStringList{"fit", "fit", "on", "dump"} << 0 << "fit" << true;
    // The mode column stays empty here, as the test ends once the exit code has been compared.
    QTest::newRow("another word") << QStringList{"round", "dump"} << 2 << "" << false;
}

void TestPicture::modeWordsOfTheBatchTool()
{
    QFETCH(QStringList, after);
    QFETCH(int, exitCode);
    QFETCH(QString, mode);
    QFETCH(bool, fitText);
    const QString image = writeFile(m_dir.filePath("words.png"), imageBytes(QSize(900, 900), Qt::darkBlue, "PNG"));
    // Starting from "fit off" gives fitText a known value, so it can be true at the end only if
    // the words after the picture were read as the step.
    const ProgramRun r = runBatch(QStringList{"fit", "off", "picture", image} + after);
    QVERIFY2(r.exitCode == exitCode, r.err.constData());
    if (exitCode != 0)
        return;
    const QJsonObject dump = dumpOf(r.out);
    QCOMPARE(dump["picture"].toObject()["mode"].toString(), mode);
    QCOMPARE(dump["fitText"].toBool(), fitText);
}

void TestPicture::damagedDocumentPictureIsRefused_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("cut short") << "cut";
    QTest::newRow("one byte changed") << "byte";
    QTest::newRow("no such place") << "place";
    QTest::newRow("no width") << "rect";
}

// The picture is checked with the rest of the document: a damaged one leaves
// the sleeve as it was and says which file and line.
void TestPicture::damagedDocumentPictureIsRefused()
{
    QFETCH(QString, damage);
    const QString image = writeFile(m_dir.filePath("doc.png"), imageBytes(QSize(50, 50), Qt::magenta, "PNG"));
    const QString doc = m_dir.filePath("damaged.tnl");
    QCOMPARE(runBatch({"picture", image, "save", doc}).exitCode, 0);
    QByteArray text = readFile(doc);
    // The marker "\r\npicture=\r\n" is 12 characters, so the data starts 12 behind its index.
    // "cut" takes 79 characters from the start of the next indented line; "byte" flips the lowest
    // bit eight characters into the data and keeps the length; "place" names a place that does not
    // exist; the last case writes a rectangle whose width is zero.
    if (damage == "cut") {
        const qsizetype data = text.indexOf("\r\npicture=\r\n") + 12;
        text.remove(text.indexOf("\r\n ", data) + 2, 79);
    }
    else if (damage == "byte")
        text[text.indexOf("\r\npicture=\r\n") + 20] ^= 1;
    else if (damage == "place")
        text.replace("picture-place=back", "picture-place=moon");
    else
        text.replace(text.indexOf("picture-rect="),
                     text.indexOf("\r\n", text.indexOf("picture-rect=")) - text.indexOf("picture-rect="),
                     "picture-rect=0;0;0;10");
    writeFile(doc, text);

    Sleeve sleeve;
    // The sleeve already holds a picture, in fill mode where the document has fit, so a document
    // taken in part would show in the snapshot.
    PictureCommands::placePicture(sleeve, PictureCommands::readPictureFile(image), PictureMode::Fill);
    const Sleeve::Snapshot before = sleeve.snapshot();
    try {
        (void)OpenDocument(sleeve, doc); // throws
        QFAIL("the document was taken");
    } catch (const SleeveError &e) {
        QVERIFY2(e.message().contains("damaged.tnl"), qPrintable(e.message()));
    }
    QVERIFY(sleeve.snapshot().holdsSameAs(before));
}

void TestPicture::everyCommandIsTakenBack()
{
    using namespace PictureCommands;
    const SheetPicture first = readPictureFile(writeFile(m_dir.filePath("one.png"), imageBytes(QSize(80, 40), Qt::red, "PNG")));
    const SheetPicture second = readPictureFile(writeFile(m_dir.filePath("two.png"), imageBytes(QSize(40, 80), Qt::blue, "PNG")));
    Sleeve sleeve;
    SleeveHistory history(sleeve);
    // Runs a command through the history and checks the round trip: changed after it, equal to
    // `before` after the undo, equal to `after` following the redo. It ends redone, so the next
    // step builds on it. A failing QVERIFY leaves only the lambda, so later steps still run,
    // though the test is already marked as failed.
    const auto step = [&](SleeveStep kind, const std::function<void()> &command) {
        const Sleeve::Snapshot before = sleeve.snapshot();
        QVERIFY(history.record(kind, command));
        QCOMPARE(sleeve.documentModified(), quint8(1));
        const Sleeve::Snapshot after = sleeve.snapshot();
        history.undo();
        QVERIFY(sleeve.snapshot().holdsSameAs(before));
        history.redo();
        QVERIFY(sleeve.snapshot().holdsSameAs(after));
    };
    step(SleeveStep::Picture, [&] { placePicture(sleeve, first, PictureMode::Fit); });
    step(SleeveStep::PictureMode, [&] { setPictureMode(sleeve, PictureMode::Fill); });
    step(SleeveStep::PictureMove, [&] { setPictureRect(sleeve, QRectF(100, 200, 3000, 2000)); });
    step(SleeveStep::Picture, [&] { replacePicture(sleeve, second); });
    // Replacing puts other bytes into the same frame: the moved rectangle and the fill mode stay,
    // although the second picture is tall and the first was wide.
    QCOMPARE(sleeve.sheet().picture()->rect, QRectF(100, 200, 3000, 2000));
    QCOMPARE(sleeve.sheet().picture()->mode, PictureMode::Fill);
    step(SleeveStep::PictureRemove, [&] { removePicture(sleeve); });
    QVERIFY(!sleeve.sheet().picture());
    // Back to the start: unmodified again.
    for (int i = 0; i < 5; ++i)
        history.undo();
    QVERIFY(!sleeve.sheet().picture());
    // Five steps were recorded and five undone. The modified mark goes back to 0 by itself,
    // without a save.
    QCOMPARE(sleeve.documentModified(), quint8(0));

    // And through the batch tool.
    const ProgramRun r = runBatch({"picture", m_dir.filePath("one.png"), "picture", "none", "undo", "dump",
                                   m_dir.filePath("u1.json"), "undo", "dump"});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    // After the first undo the removed picture is back with the same bytes; the second undo takes
    // away the picture step as well, which leaves the sleeve empty and unmodified.
    QCOMPARE(dumpOf(readFile(m_dir.filePath("u1.json")))["picture"].toObject()["sha256"].toString(),
             sha256(first.bytes));
    QVERIFY(dumpOf(r.out)["picture"].isNull());
    QCOMPARE(dumpOf(r.out)["documentModified"].toInt(), 0);
}

void TestPicture::coarsePictureIsWarnedAbout()
{
    // 120 pixels over a face of 4.8 inches are 25 dpi, 1500 pixels are about 312.
    const QString small = writeFile(m_dir.filePath("small.png"), imageBytes(QSize(120, 120), Qt::cyan, "PNG"));
    const QString large = writeFile(m_dir.filePath("large.png"), imageBytes(QSize(1500, 1500), Qt::cyan, "PNG"));
    const ProgramRun coarse = runBatch({"picture", small});
    // A coarse picture is still taken. The warning goes to the error output and leaves the exit
    // code at 0, so a script does not stop on it.
    QCOMPARE(coarse.exitCode, 0);
    QVERIFY2(QString::fromUtf8(coarse.err).contains(QStringLiteral("step 1 (picture): warning:")), coarse.err.constData());
    const ProgramRun fine = runBatch({"picture", large});
    QCOMPARE(fine.exitCode, 0);
    QVERIFY(fine.err.isEmpty());
}

// Without a picture, and with one put on and taken off again, the sleeve draws
// the same pixels.
void TestPicture::withoutPictureDrawsAsBefore()
{
    const QString image = writeFile(m_dir.filePath("gone.png"), imageBytes(QSize(300, 300), Qt::red, "PNG"));
    QCOMPARE(runBatch({"render", m_dir.filePath("plain.png"), "300"}).exitCode, 0);
    // The output is gone.png.png because gone.png is the picture read by the same run.
    QCOMPARE(runBatch({"picture", image, "picture", "none", "render", m_dir.filePath("gone.png.png"), "300"}).exitCode, 0);
    const QImage plain(m_dir.filePath("plain.png"));
    // Two images that failed to load would compare equal, so one of them has to be known to hold
    // pixels.
    QVERIFY(!plain.isNull());
    QCOMPARE(QImage(m_dir.filePath("gone.png.png")), plain);
    QVERIFY(!runBatch({"dump"}).out.contains("\"picture\": {"));
}

// The menu's file dialog, a click to choose the picture, a drop of another
// image on it, the keys, a drag with the mouse and Delete, each one step.
void TestPicture::inTheWindow()
{
    const QByteArray firstBytes = imageBytes(QSize(400, 300), Qt::red, "PNG");
    const QByteArray secondBytes = imageBytes(QSize(300, 400), Qt::blue, "PNG");
    const QString first = writeFile(m_dir.filePath("window-one.png"), firstBytes);
    const QString second = writeFile(m_dir.filePath("window-two.png"), secondBytes);
    ProgramWindows program;
    MainWindow &w = program.main;
    // A reference to the window's live sheet, so each check below sees the state after the step
    // just made. Values needed later, such as `placed`, are copied out.
    const Sheet &sheet = w.sleeve().sheet();
    SheetView *view = w.sheetView();

    {
        ModalAnswers answers;
        // The file is queued before the action is triggered: trigger() does not return until the
        // modal dialog has been answered.
        answers.file(first);
        findControl<QAction>(&w, "PictureFromFile")->trigger();
        QVERIFY(answers.allGiven());
    }
    QVERIFY(sheet.picture());
    QCOMPARE(sheet.picture()->bytes, firstBytes);
    QVERIFY(w.isWindowModified());
    QVERIFY(findControl<QAction>(&w, "PictureFit")->isChecked());

    // Chosen by a click; the sheet scrolled so that the picture shows.
    view->verticalScrollBar()->setValue(int(view->pictureViewportRect().top()) - 20);
    // Taken after the scrolling, since viewport coordinates move with it. The drop and the drag
    // below use the same point.
    const QPoint centre = view->pictureViewportRect().center().toPoint();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
    QVERIFY(view->pictureSelected());

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(second)});
    // The drag events are sent to the window itself, so the point has to be in its coordinates and
    // not in the viewport's.
    const QPoint onPicture = view->viewport()->mapTo(&w, centre);
    // The enter has to come before the drop: Qt's window settles on it which widget receives the
    // drag.
    QDragEnterEvent enter(onPicture, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.windowHandle(), &enter);
    QDropEvent drop(QPointF(onPicture), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.windowHandle(), &drop);
    QCOMPARE(sheet.picture()->bytes, secondBytes);
    // The cell that coverInTheWindow finds filled with the file name after a music drop; an image
    // dropped on the picture must leave it empty.
    QVERIFY(sheet.CellText(4, 3).isEmpty()); // not a drop into the list

    const QRectF placed = sheet.picture()->rect;
    // An arrow moves the picture by one millimetre, and with Shift it changes the size instead.
    // Both work only while the picture is still selected after the drop.
    QTest::keyClick(view, Qt::Key_Right);
    QCOMPARE(sheet.picture()->rect, placed.translated(Twips::PerMillimetre, 0));
    QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(sheet.picture()->rect.size(), placed.size() + QSizeF(0, Twips::PerMillimetre));

    const QRectF beforeDrag = sheet.picture()->rect;
    const int steps = w.history().count();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, centre);
    // Built by hand to state both button fields: a move has no button of its own, but the left one
    // is reported as held, which makes it a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(centre + QPoint(30, 15)), view->viewport()->mapToGlobal(QPointF(centre + QPoint(30, 15))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, centre + QPoint(30, 15));
    // Press, move and release together are one entry in the history, so one undo takes the whole
    // drag back.
    QCOMPARE(w.history().count(), steps + 1);
    // The mouse moves in pixels and the rectangle is in sheet units, so the distance is divided by
    // the view's scale.
    QCOMPARE(sheet.picture()->rect, beforeDrag.translated(QPointF(30, 15) / view->scale()));
    w.history().undo();
    QCOMPARE(sheet.picture()->rect, beforeDrag);

    // The centre is worked out anew, as the drag and its undo have moved the picture since the
    // first click. The click selects it for Delete.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->pictureViewportRect().center().toPoint());
    QTest::keyClick(view, Qt::Key_Delete);
    QVERIFY(!sheet.picture());
    findControl<QAction>(&w, "Undo")->trigger();
    QCOMPARE(sheet.picture()->bytes, secondBytes);
}

// "Обложка из музыки" says there is no music before a drop, and takes the
// dropped file's front cover after it.
void TestPicture::coverInTheWindow()
{
    const QString audio = m_dir.filePath("window-music/01.mp3");
    if (!makeAudio(audio, 1, "Artist", "Title"))
        QSKIP("the audio encoders are not installed");
    const QByteArray front = imageBytes(QSize(120, 120), Qt::green);
    QVERIFY(addApicCovers(audio, front, imageBytes(QSize(60, 30), Qt::black)));
    ProgramWindows program;
    MainWindow &w = program.main;
    {
        ModalAnswers answers;
        // One answer for the message box that the first try brings up. The second try, after the
        // drop, has no answer ready and has to manage without a box.
        answers.box(QMessageBox::Ok);
        findControl<QAction>(&w, "PictureFromMusic")->trigger();
        QVERIFY(answers.allGiven());
        QVERIFY2(answers.shown.value(0).contains(QStringLiteral("Музыки ещё нет")), qPrintable(answers.shown.join('|')));
    }
    // A refused request leaves no trace: no picture, and a window that does not claim unsaved
    // changes.
    QVERIFY(!w.sleeve().sheet().picture());
    QVERIFY(!w.isWindowModified());

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(audio)});
    // Any point over the sheet will do for music, unlike the image drop above, which had to land
    // on the picture.
    const QPoint onSheet = w.sheetView()->mapTo(&w, w.sheetView()->rect().center());
    QDragEnterEvent enter(onSheet, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.windowHandle(), &enter);
    QDropEvent drop(QPointF(onSheet), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.windowHandle(), &drop);
    // The drop has to have reached the list before the action is tried again, since the cover is
    // looked for in the music it brought.
    QCOMPARE(w.sleeve().sheet().CellText(4, 3), QStringLiteral("01.mp3"));
    findControl<QAction>(&w, "PictureFromMusic")->trigger();
    QVERIFY(w.sleeve().sheet().picture());
    QCOMPARE(w.sleeve().sheet().picture()->bytes, front);
    // 120 pixels over 4.8 inches: the status bar warns.
    QVERIFY(w.statusBar()->currentMessage().contains(QStringLiteral("150")));
}

// Supplies main() with the application object that the window tests need. The .moc include under
// it is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestPicture)
#include "test_picture.moc"
