// SPDX-License-Identifier: Apache-2.0
// The print command on Qt's PDF printer: the page is drawn into memory and
// the file created through the safe writer, never by QPrinter itself.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "QtAppFixture.h"
#include "data/MeasurementRecord.h"
#include "graph/GraphGeometry.h"
#include "output/CsvExport.h"
#include "output/Printing.h"
#include "output/SaveTarget.h"
#include "platform/Text.h"
#include "platform/qt/LastFolder.h"
#include "platform/qt/NewFilePrintDialog.h"
#include "platform/qt/QtPdfFileJob.h"
#include "platform/qt/QtPrintJob.h"
#include "platform/qt/QtServices.h"
#include "platform/testing/ScriptedServices.h"

namespace vx31 {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A medium that takes `roomLeft` more bytes, then is full.
size_t roomLeft = 0;
ssize_t writeUntilFull(int fd, const void* data, size_t size) {
    if (roomLeft == 0) {
        errno = ENOSPC;
        return -1;
    }
    const size_t n = std::min(size, roomLeft);
    roomLeft -= n;
    return ::write(fd, data, n);
}

class PdfPrinterTest : public ::testing::Test {
protected:
    PdfPrinterTest() : geometry(computeGraphGeometry(ScreenMetrics{1280, 960, 20})) {
        test::ensureApp();
        std::string pattern = (fs::temp_directory_path() / "vx31-pdfprint-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) dir = pattern;
        record.initialise();
        record.sampleCount = record.durationHalfSeconds = 100;
        for (size_t i = 0; i < 100; ++i) {
            record.sampleTime[i] = i == 0 ? 36000 : -1;
            record.rawRso2[i] = record.smoothRso2[i] = 70.0f;
            record.rawOxHb[i] = record.smoothOxHb[i] = 0.5f;
            record.rawDxHb[i] = record.smoothDxHb[i] = 0.2f;
            record.rawToHb[i] = record.smoothToHb[i] = 0.7f;
        }
        view.windowStart = 0;
        view.windowEnd = 100;
    }
    ~PdfPrinterTest() override {
        services.setNewFileCalls(posixNewFileCalls());
        if (!dir.empty()) fs::remove_all(dir);
    }

    // Qt's PDF printer as the print dialog leaves it when a file is chosen.
    static std::unique_ptr<QPrinter> pdfPrinter(const fs::path& file) {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString::fromStdString(file.string()));
        return printer;
    }

    // The print command with the dialog answered by the PDF printer.
    bool print(const std::string& name) {
        services.printAnswer = [this, name] { return printJobFor(pdfPrinter(dir / name), services); };
        PrintContext ctx{record, view, geometry, selection, std::u16string(u"a.VMR")};
        return printMeasurement(services, view, ctx);
    }

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path dir;
    GraphGeometry geometry;
    MeasurementRecord record;
    GraphView view;
    ViewSelection selection;
    ScriptedServices services;
};

// The page goes to paper or to the file by the printer chosen; the file job
// draws on the page the printer would print.
TEST_F(PdfPrinterTest, ThePdfPrinterGetsAFileJobOnThePrintersPage) {
    ASSERT_FALSE(dir.empty());
    auto job = printJobFor(pdfPrinter(dir / "x.pdf"), services);
    ASSERT_NE(dynamic_cast<QtPdfFileJob*>(job.get()), nullptr);
    EXPECT_EQ(job->outputFile(), pathFromNative((dir / "x.pdf").string()));

    QtPrintJob paper(pdfPrinter(dir / "x.pdf"));
    paper.useLandscapeA4();
    const QRect page = paper.printer().pageLayout().paintRectPixels(paper.printer().resolution());
    EXPECT_GT(page.width(), page.height());  // landscape
    EXPECT_EQ(job->surface().width(), page.width());
    EXPECT_EQ(job->surface().height(), page.height());
    EXPECT_EQ(job->surface().dpiX(), paper.printer().resolution());
    EXPECT_EQ(job->surface().dpiY(), paper.printer().resolution());
    job.reset();
    EXPECT_TRUE(names().empty());  // the printer opened no file of its own

    // Paper printers are what they were.
    QPrinter native;
    native.setOutputFormat(QPrinter::NativeFormat);
    if (native.outputFormat() == QPrinter::NativeFormat) {
        EXPECT_FALSE(printsToFile(native));
        native.setOutputFileName(QString::fromStdString((dir / "y.pdf").string()));
        EXPECT_TRUE(printsToFile(native));  // a name makes it the PDF printer
    }
}

TEST_F(PdfPrinterTest, PrintsOneLandscapeA4PageIntoANewFile) {
    ASSERT_FALSE(dir.empty());
    ASSERT_TRUE(print("x.pdf"));
    EXPECT_TRUE(services.messages.empty());
    EXPECT_EQ(names(), std::vector<std::string>{"x.pdf"});  // nothing temporary left
    const std::string pdf = readAll(dir / "x.pdf");
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_NE(pdf.find("%%EOF", pdf.size() - 8), std::string::npos);
    const std::regex page(R"(/Type\s*/Page[^s])");
    EXPECT_EQ(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()), 1);
    // A4 landscape in points: 842 x 595.
    std::smatch box;
    ASSERT_TRUE(std::regex_search(pdf, box, std::regex(R"(/MediaBox\s*\[\s*0\s+0\s+([0-9.]+)\s+([0-9.]+)\s*\])")));
    EXPECT_NEAR(std::stod(box[1]), 841.9, 0.5);
    EXPECT_NEAR(std::stod(box[2]), 595.3, 0.5);
}

// Qt's dialog may have asked "overwrite?" and been told yes: the file, or a
// link planted at the name, is left as it is and the user is told why.
TEST_F(PdfPrinterTest, AnExistingNameIsNeverReplacedAndTheUserIsTold) {
    ASSERT_FALSE(dir.empty());
    struct Case {
        const char* name;
        bool link;
    };
    for (const Case c : {Case{"file", false}, Case{"planted link", true}}) {
        SCOPED_TRACE(c.name);
        services.messages.clear();
        const std::string name = std::string(c.name) + ".pdf";
        if (c.link) {
            fs::create_symlink(dir / "victim", dir / name);
        } else {
            std::ofstream(dir / name) << "keep";
        }
        EXPECT_FALSE(print(name));
        ASSERT_EQ(services.messages.size(), 1u);
        const std::u16string path = pathFromNative((dir / name).string());
        EXPECT_EQ(services.messages[0].text, sourceWords(Message(MessageId::SaveTargetExists, {path})));
        EXPECT_EQ(services.messages[0].caption, std::u16string());
        if (c.link) {
            EXPECT_TRUE(fs::is_symlink(dir / name));
            EXPECT_FALSE(fs::exists(dir / "victim"));
        } else {
            EXPECT_EQ(readAll(dir / name), "keep");
        }
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"file.pdf", "planted link.pdf"}));
}

// A medium that fills up, on local disks and on media that refuse links and
// renames (the file then goes over a claim of its name): reported with the
// cause, nothing left, not even the claim.
TEST_F(PdfPrinterTest, AFullMediumLeavesNothingAndIsReported) {
    ASSERT_FALSE(dir.empty());
    struct Case {
        const char* name;
        bool noLinks;
        size_t room;
    };
    for (const Case c : {Case{"full at once", false, 0}, Case{"full half-way", false, 2000},
                         Case{"no links, full half-way", true, 0}}) {
        SCOPED_TRACE(c.name);
        services.messages.clear();
        NewFileCalls calls = posixNewFileCalls();
        calls.write = writeUntilFull;
        if (c.noLinks) calls.link = refuseLinkCall, calls.renameNoReplace = refuseRenameNoReplaceCall;
        services.setNewFileCalls(calls);
        roomLeft = c.room;
        if (c.noLinks) {
            // Half the file fits.
            roomLeft = SIZE_MAX;
            ASSERT_TRUE(print("probe.pdf"));
            roomLeft = fs::file_size(dir / "probe.pdf") / 2;
            fs::remove(dir / "probe.pdf");
        }
        EXPECT_FALSE(print("x.pdf"));
        ASSERT_EQ(services.messages.size(), 1u);
        EXPECT_EQ(services.messages[0].text, sourceWords(cannotSaveFileMessage("No space left on device")));
        EXPECT_EQ(services.messages[0].caption, std::u16string());
        EXPECT_TRUE(names().empty());
    }
}

}  // namespace
}  // namespace vx31

namespace vx31 {
namespace {

// The dialog with the PDF printer chosen, a name typed and "印刷" clicked: an
// existing file or a link at the name is refused before Qt's own check
// (which would ask to overwrite, or open the name and so follow the link);
// a new name is accepted as before.
TEST_F(PdfPrinterTest, TheDialogRefusesAnExistingNameBeforeQtLooksAtIt) {
    ASSERT_FALSE(dir.empty());
    std::ofstream(dir / "file.pdf") << "keep";
    fs::create_symlink(dir / "victim", dir / "link.pdf");
    struct Case {
        const char* name;
        bool refused;
    };
    for (const Case c : {Case{"file.pdf", true}, Case{"link.pdf", true}, Case{"new.pdf", false}}) {
        SCOPED_TRACE(c.name);
        QPrinter printer(QPrinter::HighResolution);
        std::vector<QString> told;
        NewFilePrintDialog dlg(&printer, nullptr, [&](const QString& n) { told.push_back(n); });
        configurePrintDialog(dlg);
        dlg.show();
        for (QComboBox* box : dlg.findChildren<QComboBox*>())
            for (int i = 0; i < box->count(); ++i)
                if (box->itemText(i).contains(QStringLiteral("PDF"))) box->setCurrentIndex(i);
        ASSERT_TRUE(dlg.checksNamesFirst()) << "Qt's print dialog no longer lets a check go first";
        auto* field = dlg.findChild<QLineEdit*>(QStringLiteral("filename"));
        ASSERT_NE(field, nullptr) << "Qt's print dialog has no name field of that name any more";
        ASSERT_TRUE(field->isEnabled());
        const QString typed = QString::fromStdString((dir / c.name).string());
        field->setText(typed);
        // A question of Qt's own ("overwrite?") would wait for an answer:
        // it is answered No and counted.
        int questions = 0;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != &dlg) {
                ++questions;
                static_cast<QDialog*>(modal)->reject();
            }
        });
        answer.start(50);
        dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        answer.stop();
        EXPECT_EQ(questions, 0);
        EXPECT_EQ(dlg.isVisible(), c.refused);
        EXPECT_EQ(dlg.result() == QDialog::Accepted, !c.refused);
        EXPECT_EQ(told, c.refused ? std::vector<QString>{typed} : std::vector<QString>{});
        if (!c.refused) {
            EXPECT_EQ(printer.outputFileName(), typed);
        }
        dlg.hide();
    }
    EXPECT_EQ(readAll(dir / "file.pdf"), "keep");
    EXPECT_TRUE(fs::is_symlink(dir / "link.pdf"));
    EXPECT_FALSE(fs::exists(dir / "victim"));
    EXPECT_EQ(names(), (std::vector<std::string>{"file.pdf", "link.pdf"}));
}

// The PDF printer offers the measurement's name in the folder last used;
// Qt's own offer is print.pdf in the home or working folder.
TEST_F(PdfPrinterTest, ThePdfPrinterOffersTheSuggestedNameInTheFolderLastUsed) {
    ASSERT_FALSE(dir.empty());
    const QString ini = QString::fromStdString((dir / "settings.ini").string());
    QtServices qt(nullptr, ini);
    {
        LastFolder last(ini);
        last.remember(QString::fromStdString((dir / "one.VMR").string()));
    }
    QString offered;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dlg = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dlg) return;
        poll.stop();
        if (auto* field = dlg->findChild<QLineEdit*>(QStringLiteral("filename"))) offered = field->text();
        dlg->reject();
    });
    poll.start(5);
    EXPECT_EQ(qt.printDialogToNewFile({}, u"one.pdf"), nullptr);
    EXPECT_EQ(offered, QString::fromStdString((dir / "one.pdf").string()));
}

}  // namespace
}  // namespace vx31
