// SPDX-License-Identifier: Apache-2.0
// A recording whose file was cut short (a card pulled mid-copy) was drawn
// under a header naming an end time it never reaches, with nothing to tell
// it from a whole one. The window now writes a note after the date line.

#include <gtest/gtest.h>

#include <QListWidget>
#include <fstream>

#include "DialogFixture.h"
#include "app/DialogControls.h"

namespace vx31 {
namespace {

class IncompleteNoteTest : public test::DialogFixture<> {
protected:
    void write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The graph as the window paints it with `name` opened and selected.
    QImage shown(const std::string& name) {
        dlg->openFiles({path(name)});
        auto* list = static_cast<QListWidget*>(dlg->control(IDC_LIST));
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->text().startsWith(QString::fromStdString(name))) list->setCurrentRow(row);
        dlg->OnPaint();
        return dlg->graphSurface()->image().copy();
    }
};

TEST_F(IncompleteNoteTest, TheHeaderOfACutFileCarriesTheNoteAndAWholeOneDoesNot) {
    startDialog();
    SynthOptions o;
    o.hours = 0.5;
    const auto bytes = synthesizeBinaryMeasurement(o);
    write("W.VMR", bytes);
    write("C.VMR", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 5000));

    const QImage whole = shown("W.VMR");
    EXPECT_TRUE(dlg->state().record.completeness.complete);
    const QImage cut = shown("C.VMR");
    EXPECT_FALSE(dlg->state().record.completeness.complete);
    ASSERT_EQ(whole.size(), cut.size());

    // Above the plot the two differ only by the note: the same date line
    // and legend, and dark red text after them.
    const int plotTop = dlg->state().layout.graph.plotTop;
    int differing = 0, red = 0, leftmost = whole.width();
    for (int y = 0; y < plotTop; ++y) {
        for (int x = 0; x < whole.width(); ++x) {
            const QRgb w = whole.pixel(x, y), c = cut.pixel(x, y);
            if (w == c) continue;
            ++differing;
            leftmost = std::min(leftmost, x);
            if (qRed(c) > qGreen(c) + 80 && qRed(c) > qBlue(c) + 80) ++red;
        }
    }
    EXPECT_GT(red, 20) << differing << " pixels differ";
    EXPECT_GT(leftmost, whole.width() / 4) << "the note stands after the date line, never over it";
}

}  // namespace
}  // namespace vx31
