// SPDX-License-Identifier: Apache-2.0
// Qt's dialogs as the program shows them: captions, Japanese texts, the
// printers offered.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTranslator>

#include "QtAppFixture.h"
#include "platform/qt/QtServices.h"
#include "platform/qt/QtTranslations.h"

using namespace vx31;

TEST(QtServices, BoxTitles) {
    test::ensureApp();
    EXPECT_EQ(boxTitle(std::nullopt), QtServices::applicationName());
    // Qt would show the program's name for an empty title.
    const QString empty = boxTitle(std::u16string());
    EXPECT_FALSE(empty.isEmpty());
    EXPECT_TRUE(empty.trimmed().isEmpty());
    EXPECT_EQ(boxTitle(std::u16string(u"保存")), QStringLiteral("保存"));
}

TEST(QtServices, QtTextsAreJapanese) {
    QApplication& app = test::ensureApp();
    ASSERT_TRUE(installLanguage(app, Language::Japanese));
    // The message boxes' buttons and the print dialog's own texts.
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"))
        << "qtbase_ja is not installed (qt6-translations-l10n)";
    EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    EXPECT_NE(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Print"));
    removeInstalledLanguage();
}

// In English Qt's texts stay Qt's own: Japanese buttons under English
// messages were what installing qtbase_ja whatever the language gave.
TEST(QtServices, QtTextsAreEnglishInEnglish) {
    QApplication& app = test::ensureApp();
    ASSERT_TRUE(installLanguage(app, Language::Japanese));
    ASSERT_TRUE(installLanguage(app, Language::English));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Print"));
    removeInstalledLanguage();
}

TEST(QtServices, PrintDialogOffersThePdfPrinter) {
    test::ensureApp();
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dlg(&printer);
    configurePrintDialog(dlg);
    EXPECT_TRUE(dlg.testOption(QAbstractPrintDialog::PrintToFile));
    EXPECT_FALSE(dlg.testOption(QAbstractPrintDialog::PrintPageRange));
    EXPECT_FALSE(dlg.testOption(QAbstractPrintDialog::PrintSelection));
    // The dialog fills its printer list when shown; one entry is the PDF
    // printer (its data is empty, unlike the printers').
    dlg.show();
    bool pdf = false;
    for (const QComboBox* box : dlg.findChildren<QComboBox*>())
        for (int i = 0; i < box->count(); ++i)
            if (box->itemText(i).contains(QStringLiteral("PDF"))) pdf = true;
    dlg.hide();
    EXPECT_TRUE(pdf);
}
