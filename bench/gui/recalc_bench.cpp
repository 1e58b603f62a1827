// Recalculation of the Combat table at XP 0 in the open main window, from a
// click of Recalc (its command, dispatched to the window as the click
// sends it, so OnRecalc runs as a handler) until the grid has painted,
// against its floor in the same run: a
// bare QTableView over a minimal table model showing the same cells at the
// same sizes. Both are timed until the event loop has no more painting to do
// for the change; rounds alternate so that drift hits both alike.
// Runs offscreen unless QT_QPA_PLATFORM says otherwise.
// Usage: zenkel_bench_recalc [rounds, default 300]
#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "core/progress_table.h"
#include "platform/app.h"
#include "platform/backend.h"
#include "platform/window.h"
#include "qt_inspect.h"
#include "res/resource.h"
#include "ui/skill_calc_dlg.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double Aim = 1.2;
constexpr int WarmUpRounds = 20;

// Counts the paint events a widget receives.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int Count() const { return m_count; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_count;
        return false;
    }

private:
    int m_count = 0;
};

// Lets the event loop run until the change has been painted: at least one
// paint, then two passes in a row that paint nothing more (a layout or
// resize timer may still ask for one).
void WaitUntilPainted(const PaintCounter& counter)
{
    const int before = counter.Count();
    int quietPasses = 0;
    for (int pass = 0; pass < 10000 && quietPasses < 2; ++pass) {
        const int seen = counter.Count();
        QCoreApplication::processEvents();
        quietPasses = counter.Count() > before && counter.Count() == seen ? quietPasses + 1 : 0;
    }
}

// The least a table model can be: the cells as ready-made strings.
class FloorModel final : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_cells.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_headings.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return m_cells[static_cast<std::size_t>(index.row())][static_cast<std::size_t>(index.column())];
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
            return {};
        return m_headings[static_cast<std::size_t>(section)];
    }

    void Reset(const std::vector<QString>& headings, const std::vector<std::vector<QString>>& cells)
    {
        beginResetModel();
        m_headings = headings;
        m_cells = cells;
        endResetModel();
    }

private:
    std::vector<QString> m_headings;
    std::vector<std::vector<QString>> m_cells;
};

struct Floor {
    FloorModel model;
    QTableView view;
    std::vector<QString> headings;
    std::vector<int> widths;
    std::vector<std::vector<QString>> cells;
};

QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A floor view shaped like the main window's grid: same size, font, row
// height, column widths and grid lines.
void SetUpFloor(Floor& floor, const QTableView& grid, const ProgressTable& table)
{
    for (const ProgressColumn& column : table.columns) {
        floor.headings.push_back(ToQString(column.header));
        floor.widths.push_back(column.width);
    }
    for (const ProgressRow& row : table.rows) {
        std::vector<QString>& cells = floor.cells.emplace_back();
        for (const std::string_view cell : row.cells)
            cells.push_back(ToQString(cell));
    }
    floor.view.setModel(&floor.model);
    floor.view.setFont(grid.font());
    floor.view.setShowGrid(true);
    floor.view.verticalHeader()->hide();
    floor.view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    floor.view.verticalHeader()->setMinimumSectionSize(grid.verticalHeader()->defaultSectionSize());
    floor.view.verticalHeader()->setDefaultSectionSize(grid.verticalHeader()->defaultSectionSize());
    floor.view.horizontalHeader()->setMinimumSectionSize(0);
    floor.view.resize(grid.size());
    floor.view.show();
}

void FloorRound(Floor& floor)
{
    floor.model.Reset(floor.headings, floor.cells);
    QHeaderView* header = floor.view.horizontalHeader();
    for (std::size_t i = 0; i < floor.widths.size(); ++i)
        header->resizeSection(static_cast<int>(i), floor.widths[i]);
}

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

struct Summary {
    double median;
    double p10;
    double p90;
};

Summary Summarise(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double fraction) {
        return samples[static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1))];
    };
    return {at(0.5), at(0.1), at(0.9)};
}

bool WaitForExposure(QWidget* widget)
{
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
        QCoreApplication::processEvents();
        if (const QWindow* window = widget->window()->windowHandle(); window && window->isExposed())
            return true;
    }
    return false;
}

int g_rounds = 300;
int g_status = 1;

void Run()
{
    const HWND dialog = qtbackend::ActiveDialogHandle();
    auto* window = static_cast<CSkillCalcDlg*>(AfxGetApp()->m_pMainWnd);
    const HWND list = backend::GetDlgItem(dialog, IDC_PROGRESS_LIST);
    auto* grid = dynamic_cast<QTableView*>(qtbackend::WidgetOf(list));
    if (!window || !grid || !WaitForExposure(grid)) {
        std::fprintf(stderr, "error: the main window did not come on screen\n");
        backend::EndDialog(dialog, IDCANCEL);
        return;
    }

    const ProgressTable table = BuildProgressTable(SkillCatalogue[0], 0);
    Floor floor;
    SetUpFloor(floor, *grid, table);
    if (!WaitForExposure(&floor.view)) {
        std::fprintf(stderr, "error: the floor view did not come on screen\n");
        backend::EndDialog(dialog, IDCANCEL);
        return;
    }
    const PaintCounter gridPaints(grid->viewport());
    const PaintCounter floorPaints(floor.view.viewport());

    Message recalc{MessageKind::Command};
    recalc.id = IDC_RECALC;
    recalc.code = BN_CLICKED;
    std::vector<double> program;
    std::vector<double> bare;
    for (int round = 0; round < WarmUpRounds + g_rounds; ++round) {
        auto start = Clock::now();
        window->Dispatch(recalc);
        WaitUntilPainted(gridPaints);
        const double programTime = Milliseconds(Clock::now() - start);

        start = Clock::now();
        FloorRound(floor);
        WaitUntilPainted(floorPaints);
        const double floorTime = Milliseconds(Clock::now() - start);

        if (round >= WarmUpRounds) {
            program.push_back(programTime);
            bare.push_back(floorTime);
        }
    }

    const int columns = backend::ListGetHeaderItemCount(list);
    const int rows = qtbackend::ListGetItemCount(list);
    if (columns != 70 || rows != 98 || grid->horizontalHeader()->count() != 70 || floor.model.columnCount() != 70 ||
        floor.model.rowCount() != 98) {
        std::fprintf(stderr, "error: the grids do not hold the Combat table at XP 0 (%d x %d)\n", columns, rows);
        backend::EndDialog(dialog, IDCANCEL);
        return;
    }

    const Summary p = Summarise(program);
    const Summary f = Summarise(bare);
    const double ratio = p.median / f.median;
    std::printf("Recalculation of the Combat table at XP 0 until painted (%d rounds, %s platform)\n", g_rounds,
                qPrintable(QGuiApplication::platformName()));
    std::printf("  main window  OnRecalc     median %7.3f ms  (p10 %7.3f, p90 %7.3f)\n", p.median, p.p10, p.p90);
    std::printf("  floor        QTableView   median %7.3f ms  (p10 %7.3f, p90 %7.3f)\n", f.median, f.p10, f.p90);
    std::printf("  ratio %.2f, aim <= %.1f: %s\n", ratio, Aim, ratio <= Aim ? "met" : "missed");
    g_status = 0;
    backend::EndDialog(dialog, IDCANCEL);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
        g_rounds = std::max(1, std::atoi(argv[1]));
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    static char name[] = "zenkel_bench_recalc";
    static int qtArgc = 1;
    static char* qtArgv[] = {name, nullptr};
    QApplication application(qtArgc, qtArgv);
    // The main window opens inside the application's start-up; the timer
    // fires once its modal run has begun.
    QTimer::singleShot(0, &application, Run);
    AfxRunApplication(name);
    return g_status;
}
