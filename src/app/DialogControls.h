// SPDX-License-Identifier: Apache-2.0
#pragma once
// The controls of the main window's template. Their one table (in
// DialogControls.cpp) gives each control its id, kind, typed member, layout
// role and template place; the ids are the original template's, kept so that
// tests can address a control by its number, and the layout knows controls
// only by their role.

#include <map>

#include "graph/WindowLayout.h"

class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QWidget;

namespace vx31 {

class SurfaceControl;

// Control ids of the window.
enum ControlId : int {
    IDOK_ = 1,
    IDCANCEL_ = 2,
    IDC_GRAPH = 1000,
    IDC_DOWNLOAD = 1001,
    IDC_SAVE_CSV = 1002,
    IDC_LIST = 1003,
    IDC_ZOOM = 1004,
    IDC_ZOOM_LABEL = 1005,
    IDC_REMOVE = 1006,
    IDC_PRINT_HIDDEN = 1007,
    IDC_SD_IMPORT = 1026,
    IDC_OPEN = 1027,
    IDC_ERASE = 1028,
    IDC_PROGRESS = 1029,
    IDC_HSCROLL = 1030,
    IDC_AVERAGE = 1031,
    IDC_AVERAGE_LABEL = 1032,
    IDC_STORE_A = 1033,
    IDC_STORE_B = 1034,
    IDC_MAKER_LOGO = 1035,
    IDC_MAKER_REF = 1036,
    IDC_TITLE = 1037,
    IDC_PRINT = 1038,
    IDC_PRODUCT_LOGO = 1039,
    IDC_PRODUCT_REF = 1040,
    IDC_SCRATCH = 1041,
};

struct DialogControls {
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* download = nullptr;  // hidden, disabled
    QPushButton* saveCsv = nullptr;
    QPushButton* remove = nullptr;
    QPushButton* printHidden = nullptr;  // hidden, disabled
    QPushButton* sdImport = nullptr;
    QPushButton* open = nullptr;
    QPushButton* erase = nullptr;  // hidden, disabled
    QPushButton* print = nullptr;
    SurfaceControl* graph = nullptr;
    SurfaceControl* makerLogo = nullptr;
    SurfaceControl* makerRef = nullptr;  // hidden
    SurfaceControl* productLogo = nullptr;
    SurfaceControl* productRef = nullptr;
    QListWidget* list = nullptr;
    QComboBox* zoom = nullptr;
    QComboBox* average = nullptr;
    QComboBox* storeA = nullptr;   // hidden
    QComboBox* storeB = nullptr;   // hidden
    QComboBox* scratch = nullptr;  // hidden
    QLabel* zoomLabel = nullptr;
    QLabel* averageLabel = nullptr;
    QLabel* title = nullptr;
    QProgressBar* progress = nullptr;  // hidden
    QScrollBar* hscroll = nullptr;     // hidden

    // Every control by its id, in the template's order of creation.
    std::map<int, QWidget*> byId;
    // The control playing each layout role.
    std::map<LayoutRole, QWidget*> byRole;

    // A control by its template id; null for none.
    QWidget* find(int id) const;
    // The control of a layout role. A role no control plays is a fault of
    // the table, never a state to run on: it stops the program.
    QWidget* forRole(LayoutRole role) const;
};

// Creates the template's controls as children of `window`, at their
// template positions (the layout places the visible ones later).
DialogControls createTemplateControls(QWidget* window);

}  // namespace vx31
