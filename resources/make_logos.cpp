// Makes the viewer's artwork: the maker logo (400 x 116), the product logo
// (400 x 65) and the application icon (128 x 128).
//
// The two logos are 24-bit pictures on a white background (red 255) drawn in
// exactly one main colour each, (8, 121, 239) for the maker and
// (102, 204, 255) for the product, with anti-aliased edges that blend the
// main colour into white. The viewer recolours them at start-up against the
// window's face colour and relies on exactly these colours.
//
// Build and run (from the repository root):
//   g++ -std=c++20 -fPIC -O1 resources/make_logos.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/make_logos
//   QT_QPA_PLATFORM=offscreen /tmp/make_logos resources

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdio>

namespace {

const QColor kMaker(8, 121, 239);
const QColor kProduct(102, 204, 255);

QPainterPath textPath(const QString& text, int pixelSize, int weight, double letterSpacing) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixelSize);
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    QPainterPath p;
    p.addText(0, 0, f, text);
    return p;
}

// Places `path` so its bounding box starts at (x, y).
QPainterPath placed(const QPainterPath& path, double x, double y) {
    const QRectF b = path.boundingRect();
    return path.translated(x - b.left(), y - b.top());
}

QImage canvas(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// A sine wave as a filled band (a stroke would round its ends differently
// on each side; a filled outline blends the same way as the letters).
QPainterPath waveBand(double x0, double x1, double midY, double amplitude, double periods, double thickness) {
    QPainterPath upper, band;
    const int steps = 200;
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const double x = x0 + t * (x1 - x0);
        const double y = midY - amplitude * std::sin(t * periods * 2 * M_PI);
        if (i == 0)
            band.moveTo(x, y - thickness / 2);
        else
            band.lineTo(x, y - thickness / 2);
    }
    for (int i = steps; i >= 0; --i) {
        const double t = static_cast<double>(i) / steps;
        const double x = x0 + t * (x1 - x0);
        const double y = midY - amplitude * std::sin(t * periods * 2 * M_PI);
        band.lineTo(x, y + thickness / 2);
    }
    band.closeSubpath();
    return band;
}

QImage makerLogo() {
    QImage img = canvas(400, 116);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(kMaker);
    // Wordmark.
    const QPainterPath word = placed(textPath(QStringLiteral("Orvek"), 86, QFont::Bold, -2), 40, 10);
    p.drawPath(word);
    // An arc underlining the word, thinning towards its ends.
    QPainterPath arc;
    arc.moveTo(34, 100);
    arc.quadTo(200, 86, 366, 100);
    arc.quadTo(200, 94, 34, 100);
    arc.closeSubpath();
    p.drawPath(arc);
    p.end();
    return img;
}

QImage productLogo() {
    QImage img = canvas(400, 65);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(kProduct);
    // A small wave (the light signal) before the name.
    p.drawPath(waveBand(14, 130, 33, 13, 1.5, 7));
    const QPainterPath word = placed(textPath(QStringLiteral("VX31"), 58, QFont::Black, 1), 150, 8);
    p.drawPath(word);
    p.end();
    return img;
}

QImage icon() {
    QImage img(128, 128, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(kMaker);
    p.drawRoundedRect(QRectF(4, 4, 120, 120), 22, 22);
    p.setBrush(Qt::white);
    p.drawPath(placed(textPath(QStringLiteral("VX"), 52, QFont::Black, 0), 22, 20));
    p.setBrush(kProduct);
    p.drawPath(waveBand(16, 112, 96, 9, 1.5, 7));
    p.end();
    return img;
}

bool save(const QImage& img, const QString& path, const char* format) {
    if (!img.save(path, format)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    bool ok = save(makerLogo().convertToFormat(QImage::Format_RGB888), dir + "/logo_maker.png", "PNG");
    ok = save(productLogo().convertToFormat(QImage::Format_RGB888), dir + "/logo_product.png", "PNG") && ok;
    ok = save(icon(), dir + "/icon128.png", "PNG") && ok;
    return ok ? 0 : 1;
}
