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

namespace {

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

QString sha256(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QJsonObject dumpOf(const QByteArray &out)
{
    return QJsonDocument::fromJson(out).object();
}

// A JPEG of `stored` pixels whose EXIF says to turn it a quarter clockwise.
QByteArray turnedJpeg(const QSize &stored)
{
    QByteArray jpeg = imageBytes(stored, Qt::darkCyan);
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    tiff += QByteArray("\x01\0", 2);                                 // one entry
    tiff += QByteArray("\x12\x01\x03\0\x01\0\0\0\x06\0\0\0", 12);    // Orientation = 6
    tiff += QByteArray(4, '\0');                                     // no next IFD
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray app1("\xFF\xE1", 2);
    app1.append(char((body.size() + 2) >> 8)).append(char((body.size() + 2) & 0xFF)).append(body);
    return jpeg.insert(2, app1);
}

// The box of the page's pixels near `color`, in millimetres from the page's top-left.
QRectF colouredBoxMm(const QString &pdf, const QColor &color, const QString &workDir)
{
    const QString base = QDir(workDir).filePath(QStringLiteral("page"));
    if (QProcess::execute(QStringLiteral("pdftoppm"), {"-r", "300", "-png", "-singlefile", pdf, base}) != 0)
        return {};
    const QImage page(base + QStringLiteral(".png"));
    int left = page.width(), right = -1, top = page.height(), bottom = -1;
    for (int y = 0; y < page.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = QColor::fromRgb(line[x]);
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
    const double mm = 25.4 / 300;
    return QRectF(QPointF(left * mm, top * mm), QPointF((right + 1) * mm, (bottom + 1) * mm));
}

// Writes `front` as the front cover (after `other` as the back cover) into
// the ID3v2 tag of the MP3 at `path`.
bool addApicCovers(const QString &path, const QByteArray &front, const QByteArray &other)
{
    const auto vector = [](const QByteArray &b) { return TagLib::ByteVector(b.constData(), uint(b.size())); };
    TagLib::MPEG::File file(QFile::encodeName(path).constData());
    TagLib::ID3v2::Tag *tag = file.ID3v2Tag(true);
    for (auto [bytes, type] : {std::pair{other, TagLib::ID3v2::AttachedPictureFrame::BackCover},
                               std::pair{front, TagLib::ID3v2::AttachedPictureFrame::FrontCover}}) {
        auto *frame = new TagLib::ID3v2::AttachedPictureFrame;
        frame->setMimeType("image/jpeg");
        frame->setType(type);
        frame->setPicture(vector(bytes));
        tag->addFrame(frame);
    }
    return file.save(TagLib::MPEG::File::ID3v2);
}

} // namespace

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
    void damagedDocumentPictureIsRefused_data();
    void damagedDocumentPictureIsRefused();
    void everyCommandIsTakenBack();
    void coarsePictureIsWarnedAbout();
    void withoutPictureDrawsAsBefore();
    void inTheWindow();
    void coverInTheWindow();

private:
    QTemporaryDir m_dir;
};

void TestPicture::initTestCase()
{
    isolateSettings();
    QVERIFY(m_dir.isValid());
}

void TestPicture::printedWhereItBelongs_data()
{
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<QString>("mode");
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
    const QString image = writeFile(m_dir.filePath("measured.png"), imageBytes(pixels, green, "PNG"));

    Sleeve sleeve;
    PictureCommands::placePicture(sleeve, PictureCommands::readPictureFile(image), *pictureModeFromName(mode));
    const QString pdf = m_dir.filePath("measured.pdf");
    // Where the print area lies on the page, true size (the sleeve's own place is measured in test_batch).
    const SheetPage page = sleevePage(sleeve, QPageSize(QPageSize::A4));
    exportSheetPdf(sleeve.sheet(), pdf, page);
    const QRectF printed = colouredBoxMm(pdf, green, m_dir.path());
    QVERIFY(!printed.isEmpty());
    const QPointF areaMm = page.originMm;

    const QRectF face = picturePlace(sleeve.layout(), sleeve.sheet()).rect;
    // At true size: millimetres on paper are the sheet's.
    QRectF expected(QPointF(), QSizeF(Twips::toMillimetres(face.width()), Twips::toMillimetres(face.height())));
    if (mode == "fit") {
        const double shrink = std::min(expected.width() / pixels.width(), expected.height() / pixels.height());
        expected.setSize(QSizeF(pixels) * shrink);
    }
    expected.moveCenter(areaMm + QPointF(Twips::toMillimetres(face.center().x()), Twips::toMillimetres(face.center().y())));
    const double tolerance = 0.3;
    QVERIFY2(std::abs(printed.left() - expected.left()) < tolerance
                 && std::abs(printed.top() - expected.top()) < tolerance
                 && std::abs(printed.right() - expected.right()) < tolerance
                 && std::abs(printed.bottom() - expected.bottom()) < tolerance,
             qPrintable(QStringLiteral("printed %1,%2 %3x%4 mm, expected %5,%6 %7x%8 mm")
                            .arg(printed.x()).arg(printed.y()).arg(printed.width()).arg(printed.height())
                            .arg(expected.x()).arg(expected.y()).arg(expected.width()).arg(expected.height())));
}

// A photograph is stored in the PDF without the writer's own JPEG, and no
// finer than 300 dpi at its printed size.
void TestPicture::printedWithoutLoss()
{
    QImage noise(3000, 3000, QImage::Format_RGB32);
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
    QVERIFY(!data.contains("/DCTDecode"));
    // The back face is 4.8 inches a side: about 1440 pixels at 300 dpi, not 3000.
    const QRectF face = picturePlace(sleeve.layout(), sleeve.sheet()).rect;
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
    const QString folder = m_dir.filePath("music-" + kind);
    QDir().mkpath(folder);
    const QByteArray front = imageBytes(QSize(300, 300), Qt::red);
    const QByteArray other = imageBytes(QSize(200, 100), Qt::blue);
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
        file.addPicture(picture);
        QVERIFY(file.save());
    } else {
        writeFile(folder + "/Cover.JPG", front);
        writeFile(folder + "/back.jpg", other);
    }
    // A folder dropped whole gives its first music file; a CUE sheet the first
    // of its files that lies beside it.
    QStringList steps{"drop", "1", kind == "folder" ? folder : audio};
    if (kind == "cue")
        steps = QStringList{"cue", writeFile(folder + "/album.cue",
                                             "PERFORMER \"A\"\nTITLE \"B\"\nFILE \"missing.flac\" WAVE\n"
                                             "FILE \"01.mp3\" MP3\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n")};
    const ProgramRun r = runBatch(steps + QStringList{"picture", "cover", "dump"});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    const QJsonObject picture = dumpOf(r.out)["picture"].toObject();
    QCOMPARE(picture["sha256"].toString(), sha256(front));
    QCOMPARE(picture["pixels"].toArray(), (QJsonArray{300, 300}));
    QCOMPARE(picture["mode"].toString(), QStringLiteral("fit"));
}

void TestPicture::noMusicYet()
{
    const ProgramRun r = runBatch({"picture", "cover"});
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
    if (!QImageWriter::supportedImageFormats().contains(format.toLower()))
        QSKIP("no image plugin for this kind (qt6-image-formats-plugins)");
    const QString path = writeFile(m_dir.filePath("kind." + format.toLower() + ".picture"),
                                   imageBytes(QSize(64, 48), Qt::darkYellow, format.constData()));
    const SheetPicture picture = PictureCommands::readPictureFile(path);
    QCOMPARE(picture.image.size(), QSize(64, 48));
    QCOMPARE(picture.bytes, readFile(path));
}

void TestPicture::turnedAsExifSays()
{
    const QString image = writeFile(m_dir.filePath("turned.jpg"), turnedJpeg(QSize(200, 100)));
    const ProgramRun r = runBatch({"picture", image, "dump"});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QCOMPARE(dumpOf(r.out)["picture"].toObject()["pixels"].toArray(), (QJsonArray{100, 200}));
}

void TestPicture::savedAndOpened()
{
    const QByteArray bytes = turnedJpeg(QSize(640, 480));
    const QString image = writeFile(m_dir.filePath("kept.jpg"), bytes);
    const QString doc = m_dir.filePath("kept.tnl");
    const ProgramRun saved = runBatch({"rows", "30", "picture", image, "fill", "save", doc, "dump"});
    QVERIFY2(saved.exitCode == 0, saved.err.constData());
    const ProgramRun opened = runBatch({"open", doc, "dump"});
    QVERIFY2(opened.exitCode == 0, opened.err.constData());
    QJsonObject before = dumpOf(saved.out), after = dumpOf(opened.out);
    QCOMPARE(before["picture"].toObject()["sha256"].toString(), sha256(bytes));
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
    QCOMPARE(plainBytes.count("\r\n"), 4 * 30 + 9);
    // With a picture the document names its form; the records are the same.
    const QByteArray withPicture = readFile(doc);
    QVERIFY(withPicture.startsWith("#Tarnisol 2\r\nlayout=envelope\r\nrows=30\r\n"));
    QVERIFY(withPicture.endsWith(plainBytes.mid(plainBytes.indexOf("\r\n") + 2)));
}

void TestPicture::everyLayoutKeepsItsPicture_data()
{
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

    Sleeve sleeve;
    QVERIFY(OpenDocument(sleeve, doc));
    QCOMPARE(sleeve.layout().name, layout);
    const QRectF face = picturePlace(sleeve.layout(), sleeve.sheet()).rect;
    QCOMPARE(sleeve.sheet().picture()->rect, face);
    QCOMPARE(sleeve.sheet().picture()->placeRect, face);
    const ProgramRun opened = runBatch({"open", doc, "dump"});
    QCOMPARE(dumpOf(opened.out)["picture"].toObject(), picture);
}

void TestPicture::refusedChangesNothing_data()
{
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
    QTest::newRow("20000 x 20000 PNG") << "bomb.png" << png << "50 мегапикселей";
    QTest::newRow("over 16 MiB") << "huge.bmp" << QByteArray(16 * 1024 * 1024 + 1, 'B') << "16";
}

void TestPicture::refusedChangesNothing()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    const QString good = writeFile(m_dir.filePath("good.png"), imageBytes(QSize(500, 500), Qt::gray, "PNG"));
    const QString bad = writeFile(m_dir.filePath(name), bytes);

    const ProgramRun r = runBatch({"--keep-going", "picture", good, "dump", m_dir.filePath("a.json"),
                                   "picture", bad, "fill", "dump", m_dir.filePath("b.json")});
    QCOMPARE(r.exitCode, 1);
    const QString err = QString::fromUtf8(r.err);
    QVERIFY2(err.contains(QStringLiteral("step 3 (picture)")) && err.contains(name) && err.contains(why),
             r.err.constData());
    QCOMPARE(readFile(m_dir.filePath("b.json")), readFile(m_dir.filePath("a.json")));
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
    QCOMPARE(sleeve.sheet().picture()->rect, QRectF(100, 200, 3000, 2000));
    QCOMPARE(sleeve.sheet().picture()->mode, PictureMode::Fill);
    step(SleeveStep::PictureRemove, [&] { removePicture(sleeve); });
    QVERIFY(!sleeve.sheet().picture());
    // Back to the start: unmodified again.
    for (int i = 0; i < 5; ++i)
        history.undo();
    QVERIFY(!sleeve.sheet().picture());
    QCOMPARE(sleeve.documentModified(), quint8(0));

    // And through the batch tool.
    const ProgramRun r = runBatch({"picture", m_dir.filePath("one.png"), "picture", "none", "undo", "dump",
                                   m_dir.filePath("u1.json"), "undo", "dump"});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QCOMPARE(dumpOf(readFile(m_dir.filePath("u1.json")))["picture"].toObject()["sha256"].toString(),
             sha256(first.bytes));
    QVERIFY(dumpOf(r.out)["picture"].isNull());
    QCOMPARE(dumpOf(r.out)["documentModified"].toInt(), 0);
}

void TestPicture::coarsePictureIsWarnedAbout()
{
    const QString small = writeFile(m_dir.filePath("small.png"), imageBytes(QSize(120, 120), Qt::cyan, "PNG"));
    const QString large = writeFile(m_dir.filePath("large.png"), imageBytes(QSize(1500, 1500), Qt::cyan, "PNG"));
    const ProgramRun coarse = runBatch({"picture", small});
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
    QCOMPARE(runBatch({"picture", image, "picture", "none", "render", m_dir.filePath("gone.png.png"), "300"}).exitCode, 0);
    const QImage plain(m_dir.filePath("plain.png"));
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
    const Sheet &sheet = w.sleeve().sheet();
    SheetView *view = w.sheetView();

    {
        ModalAnswers answers;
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
    const QPoint centre = view->pictureViewportRect().center().toPoint();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
    QVERIFY(view->pictureSelected());

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(second)});
    const QPoint onPicture = view->viewport()->mapTo(&w, centre);
    QDragEnterEvent enter(onPicture, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.windowHandle(), &enter);
    QDropEvent drop(QPointF(onPicture), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.windowHandle(), &drop);
    QCOMPARE(sheet.picture()->bytes, secondBytes);
    QVERIFY(sheet.CellText(4, 3).isEmpty()); // not a drop into the list

    const QRectF placed = sheet.picture()->rect;
    QTest::keyClick(view, Qt::Key_Right);
    QCOMPARE(sheet.picture()->rect, placed.translated(Twips::PerMillimetre, 0));
    QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(sheet.picture()->rect.size(), placed.size() + QSizeF(0, Twips::PerMillimetre));

    const QRectF beforeDrag = sheet.picture()->rect;
    const int steps = w.history().count();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, centre);
    QMouseEvent move(QEvent::MouseMove, QPointF(centre + QPoint(30, 15)), view->viewport()->mapToGlobal(QPointF(centre + QPoint(30, 15))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, centre + QPoint(30, 15));
    QCOMPARE(w.history().count(), steps + 1);
    QCOMPARE(sheet.picture()->rect, beforeDrag.translated(QPointF(30, 15) / view->scale()));
    w.history().undo();
    QCOMPARE(sheet.picture()->rect, beforeDrag);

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
        answers.box(QMessageBox::Ok);
        findControl<QAction>(&w, "PictureFromMusic")->trigger();
        QVERIFY(answers.allGiven());
        QVERIFY2(answers.shown.value(0).contains(QStringLiteral("Музыки ещё нет")), qPrintable(answers.shown.join('|')));
    }
    QVERIFY(!w.sleeve().sheet().picture());
    QVERIFY(!w.isWindowModified());

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(audio)});
    const QPoint onSheet = w.sheetView()->mapTo(&w, w.sheetView()->rect().center());
    QDragEnterEvent enter(onSheet, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.windowHandle(), &enter);
    QDropEvent drop(QPointF(onSheet), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.windowHandle(), &drop);
    QCOMPARE(w.sleeve().sheet().CellText(4, 3), QStringLiteral("01.mp3"));
    findControl<QAction>(&w, "PictureFromMusic")->trigger();
    QVERIFY(w.sleeve().sheet().picture());
    QCOMPARE(w.sleeve().sheet().picture()->bytes, front);
    // 120 pixels over 4.8 inches: the status bar warns.
    QVERIFY(w.statusBar()->currentMessage().contains(QStringLiteral("150")));
}

QTEST_MAIN(TestPicture)
#include "test_picture.moc"
