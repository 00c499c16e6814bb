// SPDX-License-Identifier: Apache-2.0
// Makes the viewer's artwork: the maker logo (400 x 116), the product logo
// (400 x 65) and the application icon (128 x 128), and for the desktop the
// icon at 16 to 256 pixels and as SVG below icons/.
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

#include <QDir>
#include <QFile>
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

// The icon's three shapes in its 128 x 128 design space, so that every
// pixel size and the SVG show exactly the same drawing.
struct IconShapes {
    QPainterPath face, letters, wave;
};

IconShapes iconShapes() {
    IconShapes s;
    s.face.addRoundedRect(QRectF(4, 4, 120, 120), 22, 22);
    s.letters = placed(textPath(QStringLiteral("VX"), 52, QFont::Black, 0), 22, 20);
    s.wave = waveBand(16, 112, 96, 9, 1.5, 7);
    return s;
}

QImage icon(int size = 128) {
    const IconShapes s = iconShapes();
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(size / 128.0, size / 128.0);
    p.setPen(Qt::NoPen);
    p.setBrush(kMaker);
    p.drawRoundedRect(QRectF(4, 4, 120, 120), 22, 22);
    p.setBrush(Qt::white);
    p.drawPath(s.letters);
    p.setBrush(kProduct);
    p.drawPath(s.wave);
    p.end();
    return img;
}

// SVG path data of a painter path (its elements are moves, lines and cubic
// curves, each curve followed by its two further points).
QString svgPathData(const QPainterPath& path) {
    QString d;
    const auto num = [](double v) { return QString::number(v, 'f', 3); };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            d += QStringLiteral("M%1 %2").arg(num(e.x), num(e.y));
        } else if (e.isLineTo()) {
            d += QStringLiteral("L%1 %2").arg(num(e.x), num(e.y));
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            d += QStringLiteral("C%1 %2 %3 %4 %5 %6")
                     .arg(num(e.x), num(e.y), num(c2.x), num(c2.y), num(end.x), num(end.y));
            i += 2;
        }
    }
    return d;
}

QByteArray iconSvg() {
    const IconShapes s = iconShapes();
    // Qt fills text with the winding rule; the letters keep their holes
    // only with the same rule in the SVG.
    const QString rule =
        s.letters.fillRule() == Qt::WindingFill ? QStringLiteral("nonzero") : QStringLiteral("evenodd");
    QString svg;
    svg += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    svg += QStringLiteral(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" stroke=\"none\" width=\"128\" height=\"128\" "
        "viewBox=\"0 0 128 128\">\n");
    svg += QStringLiteral("<rect x=\"4\" y=\"4\" width=\"120\" height=\"120\" rx=\"22\" ry=\"22\" fill=\"%1\"/>\n")
               .arg(kMaker.name());
    svg += QStringLiteral("<path fill=\"#ffffff\" fill-rule=\"%1\" d=\"%2\"/>\n").arg(rule, svgPathData(s.letters));
    svg += QStringLiteral("<path fill=\"%1\" d=\"%2\"/>\n").arg(kProduct.name(), svgPathData(s.wave));
    svg += QStringLiteral("</svg>\n");
    return svg.toUtf8();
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
    // The desktop's icon theme sizes; each drawn at its size rather than
    // scaled from one picture, so the small ones stay sharp.
    QDir(dir).mkpath(QStringLiteral("icons"));
    for (const int size : {16, 32, 48, 64, 128, 256})
        ok = save(icon(size), dir + QStringLiteral("/icons/icon%1.png").arg(size), "PNG") && ok;
    QFile svg(dir + QStringLiteral("/icons/icon.svg"));
    if (!svg.open(QIODevice::WriteOnly) || svg.write(iconSvg()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(svg.fileName()));
        ok = false;
    }
    return ok ? 0 : 1;
}
