// A table window a command opens grows with its figures as the server's replies come: whatever
// the trader did with it meanwhile (maximised it, or made it an icon), shown normal it stands as
// wide as its figures need, and as it grows it keeps inside the client, in both languages.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>
#include "AppTestSupport.h"
#include "TerminalRun.h"
#include "WholeTerminalMakers.h"
#include "app/AppCommands.h"
#include "app/MainFrame.h"
#include "app/TableFactory.h"
#include "app/TableMDIWnd.h"
#include "framework/table/ViewRow.h"
#include "framework/window/TableWindowArea.h"
#include "link/MessageTypes.h"
#include "market/DataTable.h"
#include "market/TableLinks.h"
#include "platform/qt/QtPlatform.h"
#include "platform/win/gdi/ImageCodec.h"
#include "platform/win/user/Display.h"

namespace {

std::string ScreenshotPath(const std::string& strName)
{
    const std::string strFolder = std::string(TB_BINARY_DIR) + "/screenshots";
    std::filesystem::create_directories(strFolder);
    return strFolder + "/" + strName + ".png";
}

std::string Title(HWND hWnd)
{
    char szTitle[256] = "";
    GetWindowTextA(hWnd, szTitle, sizeof szTitle);
    return szTitle;
}

// The window's outer rectangle (frame and caption included) in its client's coordinates.
RECT Outer(HWND hWnd)
{
    RECT rc, rcFrame = {};
    GetWindowRect(hWnd, &rc);
    MapWindowPoints(nullptr, GetParent(hWnd), reinterpret_cast<POINT*>(&rc), 2);
    TbGetDisplay()->GetMdiChildFrame(&rcFrame);
    return RECT{rc.left - rcFrame.left, rc.top - rcFrame.top, rc.right + rcFrame.right, rc.bottom + rcFrame.bottom};
}

std::string Str(const RECT& rc)
{
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + " " + std::to_string(rc.right - rc.left) + "x" +
           std::to_string(rc.bottom - rc.top);
}

// Every window shown lies inside the client, frame and caption included, and the client's
// scroll bars, which scroll only towards a window past its edge, show nowhere.
::testing::AssertionResult InsideWithoutScrollBars(HWND hClient)
{
    RECT rcClient, rcReach;
    GetClientRect(hClient, &rcClient);
    for (HWND h = GetWindow(hClient, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) {
        const RECT rc = Outer(h);
        if (IsWindowVisible(h) && !IsIconic(h) && !IsZoomed(h)
            && (rc.left < 0 || rc.top < 0 || rc.right > rcClient.right || rc.bottom > rcClient.bottom))
            return ::testing::AssertionFailure() << Title(h) << " past the client's edge: " << Str(rc) << " in " << Str(rcClient);
    }
    if (!TbQtMdiScrollReach(hClient, &rcReach))
        return ::testing::AssertionFailure() << "no area shown";
    if (rcReach.left > 0 || rcReach.top > 0 || rcReach.right > 0 || rcReach.bottom > 0)
        return ::testing::AssertionFailure() << "scroll bars over " << rcReach.left << " px left, " << rcReach.top << " up, "
                                             << rcReach.right << " right, " << rcReach.bottom << " down";
    return ::testing::AssertionSuccess();
}

// The window shows every column whole, each cell on screen reading as its row's text, unless it
// spans the whole client (where its figures may stand cut, with their marks).
::testing::AssertionResult ColumnsWholeOrAcrossTheClient(CTableMDIWnd* pWnd)
{
    RECT rcClient;
    TbGetDisplay()->GetMdiClientView(GetParent(pWnd->m_hWnd), &rcClient);
    const RECT rcOuter = Outer(pWnd->m_hWnd);
    if (rcOuter.right - rcOuter.left >= rcClient.right - rcClient.left)
        return ::testing::AssertionSuccess();
    CTableWindow& grid = pWnd->GetGrid();
    CViewTable* pView = pWnd->GetView();
    for (int nCol = 0; nCol < grid.GetDisplayColumnCount(); ++nCol) {
        RECT rc;
        if (grid.GetColumnWidth(nCol) <= 0)
            continue;
        if (!grid.PaneOfColumn(nCol)->GetColumnRect(nCol, &rc))
            return ::testing::AssertionFailure() << "column " << nCol << " out of view in " << Str(rcOuter);
        for (int nLine = 0; nLine < grid.GetLinesThatFit() && grid.GetTopRow() + nLine < pView->GetRowCount(); ++nLine) {
            CViewRow row;
            CTBString strText, strShown;
            if (!pView->GetRow(row, grid.GetTopRow() + nLine) || !row.IsDataRow() || !row.GetText(strText, pView->GetColumnOrder().GetColumnIndex(nCol)))
                continue;
            grid.PaneOfColumn(nCol)->GetShownCellText(nLine, nCol, &strShown, &rc);
            if (std::string(strShown) != std::string(strText))
                return ::testing::AssertionFailure() << "column " << nCol << " line " << nLine << " shows [" << strShown << "] for ["
                                                     << strText << "] in " << Str(rcOuter);
        }
    }
    return ::testing::AssertionSuccess();
}

CDataTable* TableOfCommand(UINT nCommand)
{
    for (const auto& [nId, nNameId] : CZORVAT32App::GetTableCommands())
        if (nId == nCommand)
            return FindDataTable(nNameId);
    return nullptr;
}

// The table holds the server's figures (its reply whole, or the lines of a table that asks for
// none, as the US quotations), and what they posted is handled.
bool FiguresCame(CDataTable* pTable)
{
    const bool bCame = PumpUntil([&] {
        return !pTable->IsReceiving() && (pTable->IsComplete() || pTable->GetMainWindow()->GetView()->GetRowCount() > 0);
    }, 30000);
    PumpPending();
    return bCame;
}

enum { OPENED_MAXIMISED, ICON_BEFORE_REPLY, MAXIMISED_BEFORE_REPLY };

}  // namespace

// The trader maximises KSE holdings and asks for the KSE unrealized report, which opens
// maximised; or opens the report and, before its slow reply comes, makes it an icon or maximises
// it. Its figures come; shown normal again, it is as wide as they need, every column whole, or
// as wide as the client, and inside it; so the next day too, where a width it is dragged to stands.
TEST(WindowGrowth, AWindowMaximisedOrAnIconWhenItsFiguresCameTakesTheirWidthWhenShownNormal)
{
    CWholeTerminalMakers makers;
    for (const bool bArabic : {false, true}) {
        for (const int nRoad : {OPENED_MAXIMISED, ICON_BEFORE_REPLY, MAXIMISED_BEFORE_REPLY}) {
            static const char* const s_roads[] = {"opened maximised", "an icon before its reply", "maximised before its reply"};
            // Frames of several widths: in the narrowest the report grows past the client's far
            // edge and moves in.
            static const int s_widths[] = {1600, 1100, 1280};
            SCOPED_TRACE(std::string(bArabic ? "Arabic, " : "English, ") + s_roads[nRoad] + ", frame " + std::to_string(s_widths[nRoad]));
            // The report's reply waits until the margin details are asked for: a step of the test.
            CTestServer server;
            ASSERT_TRUE(server.Start({"--rate", "0", "--scenario", "hold=UK:MD"}));
            CTerminalRun run(bArabic);
            run.m_onMakersRegistered = &CWholeTerminalMakers::Register;
            ASSERT_TRUE(run.StartLoggedIn(server.Port(), "trader", "secret"));
            CNorvMainFrame* pFrame = run.App().GetMainFrame();
            SetWindowPos(pFrame->m_hWnd, nullptr, 0, 0, s_widths[nRoad], 1000, SWP_NOZORDER | SWP_NOMOVE);
            PumpPending();
            if (nRoad == OPENED_MAXIMISED) {
                pFrame->SendMessage(WM_COMMAND, ID_APP_KSE_HOLDINGS);
                PumpPending();
                pFrame->MDIMaximize(pFrame->MDIGetActive());
            }
            pFrame->SendMessage(WM_COMMAND, 33235);
            PumpPending();
            CDataTable* pTable = TableOfCommand(33235);
            ASSERT_NE(nullptr, pTable);
            CTableMDIWnd* pWnd = pTable->GetMainWindow();
            ASSERT_TRUE(pWnd != nullptr && pWnd->IsWindowVisible());
            EXPECT_EQ(nRoad == OPENED_MAXIMISED, pWnd->IsZoomed() != FALSE);
            if (nRoad != OPENED_MAXIMISED) {
                ASSERT_TRUE(TbQtClickTitleButton(pWnd->m_hWnd, nRoad == ICON_BEFORE_REPLY ? SC_MINIMIZE : SC_MAXIMIZE));
            }
            PumpPending();
            ASSERT_EQ(nRoad == ICON_BEFORE_REPLY, pWnd->IsIconic() != FALSE);
            run.App().SendRequest(MSG_MD, "||1002|10020");
            ASSERT_TRUE(FiguresCame(pTable));
            ASSERT_LT(0, pWnd->GetView()->GetRowCount());
            pFrame->SendMessage(WM_COMMAND, ID_APP_SAVE_WORKSPACE);
            const std::string strNextDay = MakeTestFolder("growth-next-day");
            std::filesystem::copy(run.Folder(), strNextDay, std::filesystem::copy_options::recursive);
            SendMessageA(pFrame->m_hWndMDIClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(pWnd->m_hWnd), 0);
            PumpPending();
            ASSERT_FALSE(pWnd->IsZoomed() || pWnd->IsIconic());
            EXPECT_TRUE(ColumnsWholeOrAcrossTheClient(pWnd));
            EXPECT_TRUE(InsideWithoutScrollBars(pFrame->m_hWndMDIClient));
            TbSaveScreenPng(pFrame->m_hWnd, ScreenshotPath(std::string("growth_restored_") + std::to_string(nRoad) + (bArabic ? "_ar" : "_en")).c_str());
            run.Close();
            CTestServer nextServer;
            ASSERT_TRUE(nextServer.Start({"--rate", "0"}));
            CTerminalRun nextDay(bArabic, strNextDay);
            nextDay.m_onMakersRegistered = &CWholeTerminalMakers::Register;
            ASSERT_TRUE(nextDay.StartLoggedIn(nextServer.Port(), "trader", "secret"));
            ASSERT_TRUE(PumpUntil([&] { return (pTable = TableOfCommand(33235)) != nullptr; }, 30000) && FiguresCame(pTable));
            ASSERT_TRUE((pWnd = pTable->GetMainWindow())->IsWindowVisible() && !pWnd->IsZoomed() && !pWnd->IsIconic()) << "the next day";
            EXPECT_TRUE(ColumnsWholeOrAcrossTheClient(pWnd));
            pWnd->SetWindowPos(nullptr, 0, 0, 500, 400, SWP_NOMOVE | SWP_NOZORDER);
            const std::string strDragged = Str(Outer(pWnd->m_hWnd));
            nextDay.App().SaveWorkspace();
            nextDay.App().LoadWorkspace(nextDay.App().GetWorkspaceFile(), TRUE);
            PumpPending();
            EXPECT_EQ(strDragged, Str(Outer(pTable->GetMainWindow()->m_hWnd)));
            nextDay.Close();
        }
    }
}

// The trader opens eleven market and account windows one after another in a frame the desktop
// made a title bar shorter after the login, and small midway: each opens a step down the cascade as tall
// as made, whole in view, grows with its figures, and while the frame is large stays inside the client
// with no scroll bar; the frame made large again, the windows fitted small show their figures whole.
TEST(WindowGrowth, WindowsOpenedOneAfterAnotherGrowInsideTheClient)
{
    CWholeTerminalMakers makers;
    for (const bool bArabic : {false, true}) {
        SCOPED_TRACE(bArabic ? "Arabic" : "English");
        CTestServer server;
        ASSERT_TRUE(server.Start({"--rate", "0"}));
        // The standing tables' windows are made, hidden, at the login; then the trader makes the
        // frame wider and a little shorter.
        CTerminalRun run(bArabic);
        run.m_onMakersRegistered = &CWholeTerminalMakers::Register;
        ASSERT_TRUE(run.StartLoggedIn(server.Port(), "trader", "secret"));
        CNorvMainFrame* pFrame = run.App().GetMainFrame();
        RECT rcFrame;
        GetWindowRect(pFrame->m_hWnd, &rcFrame);
        SetWindowPos(pFrame->m_hWnd, nullptr, 0, 0, 1600, rcFrame.bottom - rcFrame.top - 60, SWP_NOZORDER | SWP_NOMOVE);
        PumpPending();
        std::vector<CDataTable*> opened;
        for (const UINT nCommand : {UINT{ID_APP_KSE_HOLDINGS}, 33235u, UINT{ID_APP_US_UNREALIZED}, UINT{ID_APP_COMBINED_HOLDINGS}, UINT{ID_APP_KSE_QUOTES},
                                    0u, UINT{ID_APP_US_HOLDINGS}, UINT{ID_APP_US_QUOTES}, 33224u, 33101u, UINT{ID_APP_KSE_INDICES}, UINT{ID_APP_FWD_QUOTES}}) {
            if (nCommand == 0) {
                SetWindowPos(pFrame->m_hWnd, nullptr, 0, 0, 900, 700, SWP_NOZORDER | SWP_NOMOVE);
                continue;
            }
            RECT rcWas = {};
            const bool bMade = TableOfCommand(nCommand) != nullptr && GetWindowRect(TableOfCommand(nCommand)->GetMainWindow()->m_hWnd, &rcWas);
            pFrame->SendMessage(WM_COMMAND, nCommand);
            CDataTable* pTable = TableOfCommand(nCommand);
            ASSERT_NE(nullptr, pTable) << nCommand;
            opened.push_back(pTable);
            SCOPED_TRACE(Title(pTable->GetMainWindow()->m_hWnd));
            ASSERT_TRUE(FiguresCame(pTable));
            RECT rcShown, rcView, rcFrameOf = {};
            BOOL bWhole = FALSE;
            EXPECT_TRUE(TbQtMdiChildShownAt(pTable->GetMainWindow()->m_hWnd, &rcShown, &bWhole) && bWhole) << Str(rcShown);
            TbGetDisplay()->GetMdiClientView(pFrame->m_hWndMDIClient, &rcView);
            TbGetDisplay()->GetMdiChildFrame(&rcFrameOf);
            EXPECT_TRUE(!bMade || rcShown.bottom - rcShown.top == std::min(rcWas.bottom - rcWas.top + rcFrameOf.top + rcFrameOf.bottom, rcView.bottom))
                << Str(rcShown) << " was " << Str(rcWas);
            EXPECT_TRUE(opened.size() > 5 || InsideWithoutScrollBars(pFrame->m_hWndMDIClient));
            EXPECT_TRUE(ColumnsWholeOrAcrossTheClient(pTable->GetMainWindow()));
        }
        SetWindowPos(pFrame->m_hWnd, nullptr, 0, 0, 1600, rcFrame.bottom - rcFrame.top - 60, SWP_NOZORDER | SWP_NOMOVE);
        PumpPending();
        for (CDataTable* pTable : opened) {
            EXPECT_TRUE(ColumnsWholeOrAcrossTheClient(pTable->GetMainWindow())) << "large again";
        }
        // A further window on the last one's table, as large as it, at the next place down the
        // cascade, fitted to its columns: inside the client too.
        CMDIChildWnd* pLast = pFrame->MDIGetActive();
        pLast->SendMessage(WM_COMMAND, ID_TABLE_NEW_WINDOW);
        PumpPending();
        auto* pFurther = dynamic_cast<CTableMDIWnd*>(pFrame->MDIGetActive());
        ASSERT_TRUE(pFurther != nullptr && pFurther != pLast);
        EXPECT_TRUE(InsideWithoutScrollBars(pFrame->m_hWndMDIClient)) << "a further window";
        EXPECT_TRUE(ColumnsWholeOrAcrossTheClient(pFurther)) << "a further window";
        TbSaveScreenPng(pFrame->m_hWnd, ScreenshotPath(std::string("growth_eleven_windows") + (bArabic ? "_ar" : "_en")).c_str());
        run.Close();
    }
}
