// Draws the program's SVG pictures into PNG files once, while the program is
// built, so that the window shows its toolbar and menus without parsing SVG
// or loading an image plugin before its first frame.
//   tarnisol-iconrender OUTDIR SIZE[,SIZE...] FILE.svg...
// writes OUTDIR/NAME-SIZE.png for every file and size.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() < 4) {
        std::fputs("usage: tarnisol-iconrender OUTDIR SIZE[,SIZE...] FILE.svg...\n", stderr);
        return 2;
    }
    const QDir out(args[1]);
    QDir().mkpath(out.path());
    const QStringList sizes = args[2].split(QLatin1Char(','));
    for (const QString &file : args.mid(3)) {
        for (const QString &size : sizes) {
            const int pixels = size.toInt();
            QImageReader reader(file, "svg");
            reader.setScaledSize(QSize(pixels, pixels));
            const QImage image = reader.read();
            const QString target = out.filePath(QStringLiteral("%1-%2.png").arg(QFileInfo(file).completeBaseName(), size));
            if (image.isNull() || !image.save(target, "PNG")) {
                std::fprintf(stderr, "tarnisol-iconrender: %s at %d px: %s\n", qPrintable(file), pixels,
                             qPrintable(reader.errorString()));
                return 1;
            }
        }
    }
    return 0;
}
