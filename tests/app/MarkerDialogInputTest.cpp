// SPDX-License-Identifier: Apache-2.0
// The marker dialog reads a typed marker by the rule `markers --add` reads
// it: the shared table of both (tests/support/MarkerInputCases.h), each row
// typed into the dialog's fields.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "QtAppFixture.h"
#include "app/MarkerDialog.h"
#include "support/MarkerInputCases.h"

namespace vx31 {
namespace {

// The dialog took an interval ending after the recording (drawn, counted
// as a phase, exported, then refused by the import of that export) and
// hh:mm:ss.5, which the tool refused.
TEST(MarkerDialogInput, TheDialogReadsEveryTypedMarkerAsTheToolDoes) {
    test::ensureApp();
    MarkerDialog d(Marker{}, testing::kCasesStartHalfSeconds, testing::kCasesEndHalfSeconds, {}, false, nullptr);
    for (const testing::MarkerInputCase& c : testing::markerInputCases()) {
        SCOPED_TRACE(c.what);
        d.labelBox()->setCurrentText(QString::fromStdString(c.label));
        d.startEdit()->setText(QString::fromStdString(c.time));
        d.endEdit()->setText(QString::fromStdString(c.end));
        d.excludeBox()->setChecked(c.exclude);
        d.noteEdit()->setText(QString::fromStdString(c.note));
        if (c.problem == MarkerProblem::ExcludedPoint) {
            // The dialog offers the flag for an interval only.
            EXPECT_FALSE(d.excludeBox()->isEnabled());
            ASSERT_TRUE(d.marker());
            EXPECT_FALSE(d.marker()->exclude);
            continue;
        }
        EXPECT_EQ(d.marker(), c.marker());
        EXPECT_EQ(d.okButton()->isEnabled(), c.marker().has_value());
        EXPECT_EQ(d.problem(), markerProblemWords(c.problem)) << d.problem().toStdString();
    }
}

}  // namespace
}  // namespace vx31
