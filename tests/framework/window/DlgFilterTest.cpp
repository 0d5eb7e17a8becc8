// The grid's filter dialog driven through its controls: criteria added with the operator
// buttons and applied, the combine switch, removing everything, the per-column limit, Escape in
// the field, editing a criterion of a column that holds many; and both grid dialogs once their
// grid is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/table/TableFilters.h"
#include "framework/window/DlgFilter.h"
#include "framework/window/TWApp.h"
#include "platform/win/gdi/ImageCodec.h"
#include "platform/win/user/VirtualKeys.h"
#include "tests/framework/window/GridTestSupport.h"

namespace {

// The fixture keeps a 20-row table and a grid window built on the first Open. The dialog itself
// belongs to the application object, so every test reaches it through CTWApp.
class FilterDialog : public ::testing::Test
{
protected:
    FilterDialog()
    {
        m_table.Fill(20);   // volume 10 * i, change (i % 7) - 3
    }
    // The dialog belongs to the application and not to the fixture, so a window a test leaves open
    // is destroyed here. The m_hWnd check skips dialogs that OK, Cancel or Escape already closed.
    void TearDown() override
    {
        CDlgFilter* pDlg = CTWApp::Get()->GetFilterDialog();
        if (pDlg != nullptr && pDlg->m_hWnd != nullptr)
            pDlg->DestroyWindow();
    }
    HWND Open(int nCol)
    {
        // The grid is built only once per test, so a second Open, as after Cancel in the combine
        // test, shows the dialog on the same grid and view.
        if (!m_pGrid)
            m_pGrid = std::make_unique<CGridWindow>(m_table.View());
        CTWApp::Get()->ShowFilterDialog(&m_pGrid->Grid(), nCol);
        m_pDlg = CTWApp::Get()->GetFilterDialog();
        // Returns null when the application gives no dialog, which is why callers assert on the
        // handle first.
        return m_pDlg ? m_pDlg->m_hWnd : nullptr;
    }
    // The view's own filters, as a saved layout would bring them.
    void PresetCriteria(int nCol, int nFirst, int nCount)
    {
        CTableFilters* pFilters = m_table.View().GetFilters();
        // The filter set is created and bound to the view only when the view has none, so a second
        // call for another column adds to the same set.
        if (pFilters == nullptr) {
            pFilters = new CTableFilters;
            pFilters->Init(&m_table.View(), nullptr);
            m_table.View().SetFilters(pFilters);
        }
        // With nFirst 1 and nCount 199, this adds "=1" through "=199". Group 1 is the one the
        // dialog lists as any-of.
        for (int i = nFirst; i < nFirst + nCount; ++i) {
            char sz[16];
            snprintf(sz, sizeof(sz), "=%d", i);
            // An ASSERT in a void helper returns only from the helper, so the calling test goes on
            // after a failed add.
            ASSERT_GE(pFilters->AddFilter(nCol, sz, /*bFlag=*/FALSE, /*nGroup=*/1), 0) << sz;
        }
    }
    void ChooseColumn(HWND hDlg, const char* pszTitle)
    {
        HWND hCombo = GetDlgItem(hDlg, IDC_GRID_COLUMNS);
        // CB_FINDSTRINGEXACT with -1 searches the whole list. CB_SETCURSEL sends no notification,
        // so the CBN_SELCHANGE the dialog reacts to is sent by hand.
        const LRESULT nItem = SendMessageA(hCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(pszTitle));
        SendMessageA(hCombo, CB_SETCURSEL, static_cast<WPARAM>(nItem), 0);
        SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_GRID_COLUMNS, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hCombo));
    }
    // An operator button, then the value after it, then the group's add button.
    void AddWithOperator(HWND hDlg, int nField, int nOperator, const char* pszValue)
    {
        // The operator button writes into the field that has focus, so focus goes there first. The
        // value is then appended to what the button left: ">" plus "100" gives ">100".
        SetFocus(GetDlgItem(hDlg, nField));
        ClickItem(hDlg, nOperator);
        SetItemText(hDlg, nField, (ItemText(hDlg, nField) + pszValue).c_str());
        // Only the any-of field maps to the any-of add button; every other field uses the all-of
        // add button.
        ClickItem(hDlg, nField == IDC_FILTER_ANY_TEXT ? IDC_FILTER_ANY_ADD : IDC_FILTER_ALL_ADD);
    }
    int Marked()
    {
        CRowStatistics stats;
        // Counted from the view's statistics, so this stays 0 until the dialog applies its
        // criteria.
        m_table.View().GetRowStatistics(&stats);
        return stats.nMarked;
    }
    // In the marked-rows mode an unmarked row is not shown at all.
    bool IsMarked(int nTableRow)
    {
        char szSymbol[16];
        // Symbols are "S" plus the table row in four digits, e.g. row 7 gives "S0007".
        snprintf(szSymbol, sizeof(szSymbol), "S%04d", nTableRow);
        CViewRow row(&m_table.View());
        // View indices differ from table rows while unmarked rows are hidden, so the row is found
        // by its symbol. A row not shown at all reads as unmarked.
        for (int i = 0; i < m_table.View().GetRowCount(); ++i) {
            CTBString str;
            if (m_table.View().GetRow(row, i) && row.IsDataRow() && row.GetText(str, GRID_COL_SYMBOL) && str == szSymbol)
                return row.IsMarked();
        }
        return false;
    }
    std::vector<std::string> CriteriaOf(const CTableFilters& filters, int nCol)
    {
        std::vector<std::string> out;
        CColumnFilter* pColumn = filters.GetColumnFilter(nCol);
        // A column with no criteria yields an empty vector. Texts come in the column's own index
        // order.
        for (int i = 0; pColumn && i < pColumn->GetSize(); ++i) {
            CTBString str;
            pColumn->FormatFilterText(str, i);
            out.emplace_back(str);
        }
        return out;
    }

    CGridTable m_table;
    // Declared after m_table, so it is destroyed first, while the view it shows still exists.
    std::unique_ptr<CGridWindow> m_pGrid;   // goes before the table
    CDlgFilter* m_pDlg = nullptr;
};

TEST_F(FilterDialog, AnyOfCriteriaFromTheOperatorButtonsMarkRowsAboveOrBelow)
{
    HWND hDlg = Open(GRID_COL_VOLUME);
    ASSERT_NE(nullptr, hDlg);
    // Volume is 10 * i for i from 0 to 19. So ">100" matches rows 11..19 (9 rows), and adding
    // "<50" brings in rows 0..4, for 14 in all.
    EXPECT_EQ("20", ItemText(hDlg, IDC_FILTER_ROWS));
    EXPECT_FALSE(ItemEnabled(hDlg, IDC_FILTER_APPLY));
    AddWithOperator(hDlg, IDC_FILTER_ANY_TEXT, IDC_FILTER_OP_EQUAL + 2, "100");    // ">"
    EXPECT_EQ("9", ItemText(hDlg, IDC_FILTER_MATCHES));
    AddWithOperator(hDlg, IDC_FILTER_ANY_TEXT, IDC_FILTER_OP_EQUAL + 1, "50");     // "<"
    EXPECT_EQ("14", ItemText(hDlg, IDC_FILTER_MATCHES));
    // Each add puts one entry in the any-of list and empties the field for the next value.
    EXPECT_EQ(2, SendDlgItemMessageA(hDlg, IDC_FILTER_ANY_LIST, LB_GETCOUNT, 0, 0));
    EXPECT_EQ("", ItemText(hDlg, IDC_FILTER_ANY_TEXT));
    // Nothing reaches the view before Apply.
    EXPECT_EQ(0, Marked());
    EXPECT_TRUE(ItemEnabled(hDlg, IDC_FILTER_APPLY));

    ClickItem(hDlg, IDC_FILTER_APPLY);
    EXPECT_EQ(14, Marked());
    // Applying switches the view into sum mode 1, the marked-rows mode.
    EXPECT_EQ(1, m_table.View().GetSumMode());
    // Rows 0 and 4 (volume 0 and 40) and rows 11 and 19 (110 and 190) match. Rows 5 and 10 (50 and
    // 100) fail both strict bounds.
    for (int i : {0, 4, 11, 19})
        EXPECT_TRUE(IsMarked(i)) << i;
    for (int i : {5, 10})
        EXPECT_FALSE(IsMarked(i)) << i;
    // Apply greys out again once the dialog matches the view.
    EXPECT_FALSE(ItemEnabled(hDlg, IDC_FILTER_APPLY));

    // Removing everything and applying unmarks every row and leaves the marked-rows mode.
    ClickItem(hDlg, IDC_FILTER_REMOVE_ALL);
    EXPECT_EQ(0, SendDlgItemMessageA(hDlg, IDC_FILTER_ANY_LIST, LB_GETCOUNT, 0, 0));
    EXPECT_EQ("", ItemText(hDlg, IDC_FILTER_MATCHES));
    // OK applies the now empty set and closes the window. The view is left with no filter object
    // at all.
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(nullptr, m_pDlg->m_hWnd);
    EXPECT_EQ(0, Marked());
    EXPECT_EQ(0, m_table.View().GetSumMode());
    EXPECT_EQ(nullptr, m_table.View().GetFilters());
}

TEST_F(FilterDialog, CombineSwitchLetsEitherGroupSuffice)
{
    HWND hDlg = Open(GRID_COL_VOLUME);
    // ">150" holds for rows 16..19. "=3" on Change needs i % 7 == 6, so rows 6 and 13.
    AddWithOperator(hDlg, IDC_FILTER_ANY_TEXT, IDC_FILTER_OP_EQUAL + 2, "150");   // 16..19
    ChooseColumn(hDlg, "Change");
    AddWithOperator(hDlg, IDC_FILTER_ALL_TEXT, IDC_FILTER_OP_EQUAL, "3");        // 6 and 13
    EXPECT_EQ(1, SendDlgItemMessageA(hDlg, IDC_FILTER_ALL_LIST, LB_GETCOUNT, 0, 0));
    // Match all needs both groups, and no row is in both sets, so 0.
    EXPECT_EQ("0", ItemText(hDlg, IDC_FILTER_MATCHES));
    EXPECT_EQ("Match all", ItemText(hDlg, IDC_FILTER_COMBINE));

    ClickItem(hDlg, IDC_FILTER_COMBINE);
    EXPECT_EQ("Match any", ItemText(hDlg, IDC_FILTER_COMBINE));
    // Match any takes the union: 4 + 2 = 6 rows.
    EXPECT_EQ("6", ItemText(hDlg, IDC_FILTER_MATCHES));
    ClickItem(hDlg, IDC_FILTER_APPLY);
    EXPECT_EQ(6, Marked());
    EXPECT_TRUE(IsMarked(6));       // only the all-of group holds
    // The combine mode reaches the view's filter set only through Apply; 1 stands for match any.
    EXPECT_EQ(1, m_table.View().GetFilters()->GetCombine());

    // Opened again, the dialog starts from what the view has.
    ClickItem(hDlg, IDCANCEL);
    // Reopened on another column, the dialog reloads combine mode and criteria from the view.
    hDlg = Open(GRID_COL_SYMBOL);
    EXPECT_EQ("Match any", ItemText(hDlg, IDC_FILTER_COMBINE));
    EXPECT_EQ(1, SendDlgItemMessageA(hDlg, IDC_FILTER_ANY_LIST, LB_GETCOUNT, 0, 0));
}

TEST_F(FilterDialog, FindNextGoesThroughTheMatchingRowsAndWraps)
{
    HWND hDlg = Open(GRID_COL_VOLUME);
    // ">160" matches rows 17, 18 and 19; a fourth Find Next wraps back to 17.
    AddWithOperator(hDlg, IDC_FILTER_ANY_TEXT, IDC_FILTER_OP_EQUAL + 2, "160");   // 17..19
    for (int nRow : {17, 18, 19, 17}) {
        ClickItem(hDlg, IDC_GRID_FIND_NEXT);
        EXPECT_EQ(nRow, (*m_pGrid)->GetCurrentRow());
    }
    // The text left in the field is taken first: it edits the criterion selected in the list
    // (the one just added).
    SetItemText(hDlg, IDC_FILTER_ANY_TEXT, "<20");
    ClickItem(hDlg, IDC_GRID_FIND_NEXT);
    // "<20" matches rows 0 and 1 (volume 0 and 10); from row 17 the search wraps to row 0.
    EXPECT_EQ(0, (*m_pGrid)->GetCurrentRow());
    ASSERT_EQ(1, SendDlgItemMessageA(hDlg, IDC_FILTER_ANY_LIST, LB_GETCOUNT, 0, 0));
    for (int nRow : {1, 0}) {
        ClickItem(hDlg, IDC_GRID_FIND_NEXT);
        EXPECT_EQ(nRow, (*m_pGrid)->GetCurrentRow());
    }
    // Nothing matching: the current row stays.
    ClickItem(hDlg, IDC_FILTER_REMOVE_ALL);
    // The largest volume is 190, so ">1000" matches nothing.
    SetItemText(hDlg, IDC_FILTER_ANY_TEXT, ">1000");
    // The beep is turned off only around the failing search and turned back on at once.
    GetNorvGlobals().m_bBeep = FALSE;
    ClickItem(hDlg, IDC_GRID_FIND_NEXT);
    GetNorvGlobals().m_bBeep = TRUE;
    EXPECT_EQ(0, (*m_pGrid)->GetCurrentRow());
}

TEST_F(FilterDialog, AColumnTakesTwoHundredCriteriaAndNoMore)
{
    // 199 criteria are preset; the one added through the dialog reaches the limit of 200.
    PresetCriteria(GRID_COL_VOLUME, 1, 199);
    HWND hDlg = Open(GRID_COL_VOLUME);
    EXPECT_EQ(199, SendDlgItemMessageA(hDlg, IDC_FILTER_ANY_LIST, LB_GETCOUNT, 0, 0));
    SetItemText(hDlg, IDC_FILTER_ANY_TEXT, "=200");
    ClickItem(hDlg, IDC_FILTER_ANY_ADD);
    EXPECT_EQ(200, m_pDlg->GetFilters().GetColumnFilter(GRID_COL_VOLUME)->GetSize());
    EXPECT_FALSE(ItemEnabled(hDlg, IDC_FILTER_ANY_TEXT));
    EXPECT_FALSE(ItemEnabled(hDlg, IDC_FILTER_ANY_ADD));
    // Even a command that gets through adds nothing.
    SetItemText(hDlg, IDC_FILTER_ANY_TEXT, "=201");
    GetNorvGlobals().m_bBeep = FALSE;
    // The command is sent straight to the dialog, past the disabled button; the count must still
    // stay at 200.
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_FILTER_ANY_ADD, BN_CLICKED), 0);
    GetNorvGlobals().m_bBeep = TRUE;
    EXPECT_EQ(200, m_pDlg->GetFilters().GetColumnFilter(GRID_COL_VOLUME)->GetSize());
    // Another column still has room.
    ChooseColumn(hDlg, "Change");
    EXPECT_TRUE(ItemEnabled(hDlg, IDC_FILTER_ANY_TEXT));
}

TEST_F(FilterDialog, EscapeInTheAnyOfFieldEmptiesItInsteadOfClosing)
{
    HWND hDlg = Open(GRID_COL_VOLUME);
    HWND hField = GetDlgItem(hDlg, IDC_FILTER_ANY_TEXT);
    SetFocus(hField);
    SetItemText(hDlg, IDC_FILTER_ANY_TEXT, ">5");
    MSG msg = {};
    msg.hwnd = hField;
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_ESCAPE;
    // A true return means the dialog consumed the key, so it was not passed on to close the
    // window.
    EXPECT_TRUE(m_pDlg->PreTranslateMessage(&msg));
    EXPECT_NE(nullptr, m_pDlg->m_hWnd);
    EXPECT_EQ("", ItemText(hDlg, IDC_FILTER_ANY_TEXT));
    // Elsewhere it closes without applying.
    SetItemText(hDlg, IDC_FILTER_ALL_TEXT, ">5");
    ClickItem(hDlg, IDC_FILTER_ALL_ADD);
    HWND hList = GetDlgItem(hDlg, IDC_FILTER_ANY_LIST);
    SetFocus(hList);
    msg.hwnd = hList;
    // Focus is on the list now, so the same Escape closes the dialog. The all-of criterion added
    // just before never reaches the view.
    m_pDlg->PreTranslateMessage(&msg);
    EXPECT_EQ(nullptr, m_pDlg->m_hWnd);
    EXPECT_EQ(nullptr, m_table.View().GetFilters());
}

TEST_F(FilterDialog, EditingACriterionOfAColumnWithManyChangesThatOne)
{
    // 150 Volume and 30 Change criteria, all in group 1, fill the any-of list with 180 entries.
    PresetCriteria(GRID_COL_VOLUME, 1, 150);
    PresetCriteria(GRID_COL_CHANGE, 1, 30);
    HWND hDlg = Open(GRID_COL_SYMBOL);
    const std::vector<std::string> changeBefore = CriteriaOf(m_pDlg->GetFilters(), GRID_COL_CHANGE);
    const std::vector<std::string> volumeBefore = CriteriaOf(m_pDlg->GetFilters(), GRID_COL_VOLUME);
    ASSERT_EQ(150u, volumeBefore.size());
    // The Volume criteria come first in the list (column order), in their column's order.
    int nItem = -1;
    // Among "=1".."=150", only "=121" contains "121", so exactly one index is found.
    for (size_t i = 0; i < volumeBefore.size(); ++i)
        if (volumeBefore[i].find("121") != std::string::npos)
            nItem = static_cast<int>(i);
    ASSERT_GT(nItem, 100);
    HWND hList = GetDlgItem(hDlg, IDC_FILTER_ANY_LIST);
    SendMessageA(hList, LB_SETCURSEL, static_cast<WPARAM>(nItem), 0);
    // LB_SETCURSEL does not notify, so LBN_SELCHANGE is sent by hand. The selection loads the
    // criterion's text and switches the dialog to its column, though the dialog opened on Symbol.
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_FILTER_ANY_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(hList));
    EXPECT_EQ(volumeBefore[static_cast<size_t>(nItem)], ItemText(hDlg, IDC_FILTER_ANY_TEXT));
    EXPECT_EQ(GRID_COL_VOLUME, m_pDlg->GetColumn());

    SetFocus(GetDlgItem(hDlg, IDC_FILTER_ANY_TEXT));
    SetItemText(hDlg, IDC_FILTER_ANY_TEXT, "=999");
    // Leaving the field replaces the selected criterion in place, so the count stays 150 and
    // Change is untouched.
    SetFocus(GetDlgItem(hDlg, IDC_GRID_COLUMNS));       // leaving the field replaces it
    const std::vector<std::string> volumeAfter = CriteriaOf(m_pDlg->GetFilters(), GRID_COL_VOLUME);
    EXPECT_EQ(150u, volumeAfter.size());
    EXPECT_EQ(0, std::count_if(volumeAfter.begin(), volumeAfter.end(), [](const std::string& s) { return s.find("121") != std::string::npos; }));
    EXPECT_EQ(1, std::count_if(volumeAfter.begin(), volumeAfter.end(), [](const std::string& s) { return s.find("999") != std::string::npos; }));
    EXPECT_EQ(changeBefore, CriteriaOf(m_pDlg->GetFilters(), GRID_COL_CHANGE));
    EXPECT_TRUE(m_pDlg->IsDirty());
    // The list is rebuilt with the same 180 entries; Apply is still needed, since the dialog
    // reports itself dirty.
    EXPECT_EQ(180, SendMessageA(hList, LB_GETCOUNT, 0, 0));
}

TEST(GridDialogTargets, DialogsOfADestroyedGridServeNoneAndTouchNothing)
{
    CTWApp& app = *CTWApp::Get();
    CGridTable tableA;
    tableA.Fill(5);
    CGridWindow gridA(tableA.View());
    // Both dialogs are shown first for grid A, whose windows then own them.
    app.ShowFilterDialog(&gridA.Grid(), GRID_COL_VOLUME);
    app.ShowFastFindDialog(&gridA.Grid(), GRID_COL_SYMBOL);
    CDlgFilter* pFilter = app.GetFilterDialog();
    CDlgFastFind* pFind = app.GetFastFindDialog();
    ASSERT_TRUE(pFilter && pFilter->m_hWnd && pFind && pFind->m_hWnd);
    {
        // The dialogs move to grid B (their windows stay owned by A) and B goes, view and all.
        CGridTable tableB;
        tableB.Fill(7);
        CGridWindow gridB(tableB.View());
        app.ShowFilterDialog(&gridB.Grid(), GRID_COL_VOLUME);
        app.ShowFastFindDialog(&gridB.Grid(), GRID_COL_SYMBOL);
        HWND hFilter = pFilter->m_hWnd;
        SetItemText(hFilter, IDC_FILTER_ANY_TEXT, ">10");
        ClickItem(hFilter, IDC_FILTER_ANY_ADD);
        ASSERT_TRUE(pFilter->GetFilters().IsBound());
        ASSERT_EQ(&gridB.Grid(), pFilter->GetTarget());
    }
    // Once grid B is destroyed, the application has no target window and both dialogs have no
    // target.
    EXPECT_EQ(nullptr, app.GetTargetWindow());
    ASSERT_EQ(pFilter, app.GetFilterDialog());
    ASSERT_NE(nullptr, pFilter->m_hWnd);
    EXPECT_EQ(nullptr, pFilter->GetTarget());
    EXPECT_EQ(nullptr, pFind->GetTarget());
    EXPECT_FALSE(pFilter->GetFilters().IsBound());
    HWND hFilter = pFilter->m_hWnd;
    const int nRowOfA = gridA->GetCurrentRow();
    // With no target, the dialog's controls are greyed out and its column list is emptied.
    for (int nId : {IDC_GRID_COLUMNS, IDC_FILTER_ANY_TEXT, IDC_FILTER_APPLY, IDOK, IDC_GRID_FIND_NEXT, IDC_FILTER_REMOVE_ALL})
        EXPECT_FALSE(ItemEnabled(hFilter, nId)) << nId;
    EXPECT_EQ(0, SendDlgItemMessageA(hFilter, IDC_GRID_COLUMNS, CB_GETCOUNT, 0, 0));
    // Every command, greyed or not, finds no grid to work on.
    for (int nId : {IDC_FILTER_COUNT, IDC_FILTER_APPLY, IDC_GRID_FIND_NEXT, IDC_FILTER_SORT, IDC_FILTER_COMBINE, IDC_FILTER_REMOVE_ALL})
        SendMessageA(hFilter, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), 0);
    EXPECT_EQ("", ItemText(hFilter, IDC_FILTER_ROWS));
    SetItemText(pFind->m_hWnd, IDC_FASTFIND_TEXT, "S");
    ClickItem(pFind->m_hWnd, IDC_GRID_FIND_NEXT);
    SendMessageA(pFind->m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_FALSE(ItemEnabled(pFind->m_hWnd, IDC_GRID_FIND_NEXT));
    EXPECT_EQ(nRowOfA, gridA->GetCurrentRow());

    // The next request serves A again.
    app.ShowFilterDialog(&gridA.Grid(), GRID_COL_VOLUME);
    EXPECT_EQ(&gridA.Grid(), pFilter->GetTarget());
    EXPECT_EQ("5", ItemText(pFilter->m_hWnd, IDC_FILTER_ROWS));
    pFilter->DestroyWindow();
    pFind->DestroyWindow();
}

TEST(GridDialogShots, FilterInBothSizesInEnglishAndArabic)
{
    // Code page 1252 uses the default titles; 1256 gets Arabic column titles.
    for (int nCodePage : {1252, 1256}) {
        CGridLanguage language(nCodePage);
        CGridTable table;
        table.Fill(20);
        if (nCodePage == 1256)
            SetArabicTitles(table);
        // The filters are set on the view before the grid window exists, so the dialog opens with
        // two any-of Volume criteria and one all-of Symbol pattern.
        CTableFilters* pFilters = new CTableFilters;
        pFilters->Init(&table.View(), nullptr);
        pFilters->AddFilter(GRID_COL_VOLUME, ">150", FALSE, 1);
        pFilters->AddFilter(GRID_COL_VOLUME, "<30", FALSE, 1);
        pFilters->AddFilter(GRID_COL_SYMBOL, "S00*", FALSE, 0);
        table.View().SetFilters(pFilters);
        CGridWindow grid(table.View());
        CTWApp::Get()->ShowFilterDialog(&grid.Grid(), GRID_COL_VOLUME);
        CDlgFilter* pDlg = CTWApp::Get()->GetFilterDialog();
        ASSERT_NE(nullptr, pDlg);
        ASSERT_NE(nullptr, pDlg->m_hWnd);
        HWND hDlg = pDlg->m_hWnd;
        ClickItem(hDlg, IDC_FILTER_COUNT);
        const char* pszLang = nCodePage == 1256 ? "ar" : "en";
        // The pattern reads as typed in either language: "S00*", never "*S00".
        UpdateWindow(hDlg);
        Drain();
        HWND hAll = GetDlgItem(hDlg, IDC_FILTER_ALL_LIST);
        RECT rcItem = {};
        ASSERT_NE(LB_ERR, SendMessageA(hAll, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rcItem)));
        HFONT hFont = reinterpret_cast<HFONT>(SendMessageA(hAll, WM_GETFONT, 0, 0));
        HDC hdcList = GetDC(hAll);
        // The first all-of row is read one pixel in from its top and bottom edges.
        const std::string strRow = InkAcross(hdcList, {rcItem.left, rcItem.top + 1, rcItem.right, rcItem.bottom - 1});
        ReleaseDC(hAll, hdcList);
        // The two readings must differ, or the following check could not tell the reading
        // directions apart.
        ASSERT_NE(InkOfText(hFont, "S00*"), InkOfText(hFont, "S00*", 0, DT_RTLREADING));
        EXPECT_NE(std::string::npos, strRow.find(InkOfText(hFont, "S00*")))
            << pszLang << ": " << strRow << " holds no " << InkOfText(hFont, "S00*") << "; read right to left " << InkOfText(hFont, "S00*", 0, DT_RTLREADING);
        RECT rcSmall = {}, rcLarge = {};
        GetClientRect(hDlg, &rcSmall);
        // Each pass saves a shot, then clicks More. The size after the first click is the large
        // one, which must be taller but no wider.
        for (const char* pszSize : {"small", "large"}) {
            UpdateWindow(hDlg);
            Drain();
            char szShot[64];
            snprintf(szShot, sizeof(szShot), "grid_dialog_filter_%s_%s", pszSize, pszLang);
            EXPECT_TRUE(TbSaveWindowPng(hDlg, ScreenshotPath(szShot).c_str())) << szShot;
            ClickItem(hDlg, IDC_FILTER_MORE);
            if (pszSize[0] == 's')
                GetClientRect(hDlg, &rcLarge);
        }
        EXPECT_GT(rcLarge.bottom, rcSmall.bottom);
        EXPECT_EQ(rcLarge.right, rcSmall.right);
        pDlg->DestroyWindow();
    }
}
}  // namespace
