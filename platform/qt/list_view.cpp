#include "platform/qt/list_view.h"

#include <algorithm>
#include <cstdint>

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QStyleOptionHeader>

#include "platform/common/dialog_rules.h"
#include "platform/qt/accessible_events.h"
#include "platform/qt/handles.h"

namespace qtbackend {
namespace {

Qt::Alignment ColumnAlignment(int column, int format)
{
    switch (common::ColumnAlignment(column, format)) {
        case common::ColumnAlign::Left:
            return Qt::AlignLeft | Qt::AlignVCenter;
        case common::ColumnAlign::Right:
            return Qt::AlignRight | Qt::AlignVCenter;
        case common::ColumnAlign::Center:
            return Qt::AlignHCenter | Qt::AlignVCenter;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// A report list's header is one line of the header font high, whatever its
// headings say. Qt's own header measures the text of up to 200 headings for
// its height whenever the columns change: with 70 columns, a sixth of the
// program's start-up work and part of every recalculation.
class ListHeader final : public QHeaderView {
public:
    explicit ListHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

    QSize sizeHint() const override
    {
        if (m_height == 0) {
            QStyleOptionHeader option;
            initStyleOption(&option);
            option.text = QStringLiteral("Xg");
            m_height = style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this).height();
        }
        return QSize(length(), m_height);
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            m_height = 0;
        return QHeaderView::event(event);
    }

    // The style draws each section, and the heading is written on it in the
    // button text colour, as the system's header control and Qt's common
    // style write it: some styles dim their own heading text (Adwaita's
    // dark styles reach only 4.2:1 against the header).
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        if (!rect.isValid())
            return;
        QStyleOptionHeader option;
        initStyleOption(&option);
        initStyleOptionForIndex(&option, logicalIndex);
        option.rect = rect;
        const QString heading = option.text;
        option.text.clear();
        // The common style's header restores a clip region it read while
        // none was set, which clips away everything after it.
        painter->save();
        style()->drawControl(QStyle::CE_Header, &option, painter, this);
        painter->restore();
        const QRect room = style()->subElementRect(QStyle::SE_HeaderLabel, &option, this);
        const QString shown = option.fontMetrics.elidedText(heading, Qt::ElideRight, room.width());
        style()->drawItemText(painter, room, static_cast<int>(option.textAlignment), option.palette,
                              option.state & QStyle::State_Enabled, shown, QPalette::ButtonText);
    }

private:
    mutable int m_height = 0;
};

QColor ToColour(COLORREF colour)
{
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

COLORREF ToColorRef(const QColor& colour)
{
    return RGB(colour.red(), colour.green(), colour.blue());
}

}  // namespace

int ListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_store.Rows());
}

int ListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_store.Columns().size());
}

QVariant ListModel::data(const QModelIndex& index, int role) const
{
    const auto column = static_cast<std::size_t>(index.column());
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= m_store.Rows() ||
        column >= m_store.Columns().size())
        return {};
    switch (role) {
        case Qt::DisplayRole:
            return ToQString(m_store.ItemText(index.row(), index.column()));
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(ColumnAlignment(index.column(), m_store.Columns()[column].format));
        case Qt::BackgroundRole:
            return m_cellBackground ? QVariant(*m_cellBackground) : QVariant();
        default:
            return {};
    }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const auto column = static_cast<std::size_t>(section);
    const auto& columns = m_store.Columns();
    if (orientation != Qt::Horizontal || section < 0 || column >= columns.size())
        return {};
    switch (role) {
        case Qt::DisplayRole:
            return ToQString(columns[column].heading);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(ColumnAlignment(section, columns[column].format));
        default:
            return {};
    }
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void ListModel::SetRedraw(bool redraw)
{
    if (redraw)
        endResetModel();
    else
        beginResetModel();
}

void ListModel::SetCellBackground(std::optional<QColor> colour)
{
    m_cellBackground = colour;
}

ListView::ListView(QWidget* parent, int rowHeight, common::DialogUnits units)
    : QTableView(parent), m_model(Cells()), m_units(units)
{
    setHorizontalHeader(new ListHeader(this));
    setModel(&m_model);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);

    QHeaderView* rows = verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setMinimumSectionSize(rowHeight);
    rows->setDefaultSectionSize(rowHeight);

    QHeaderView* columns = horizontalHeader();
    columns->setSectionsClickable(false);
    columns->setSectionsMovable(false);
    columns->setHighlightSections(false);
    columns->setStretchLastSection(false);
    columns->setMinimumSectionSize(0);
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    connect(&m_model, &QAbstractItemModel::modelReset, this, [this] { ApplyColumnWidths(); });
    connect(columns, &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (!m_applyingWidths)
            Cells().SetColumnWidth(column, m_units.TemplateColumnPixels(width));
    });

    // Until the window sets them, the list looks as the style draws it.
    looks.background = looks.textBackground = ToColorRef(palette().color(QPalette::Base));
    looks.textColour = ToColorRef(palette().color(QPalette::Text));
}

// Qt's table view tells of these changes by an index that counts the
// hidden vertical header as a column, so readers would name a cell further
// along each row; they are told here by the cells themselves instead.
void ListView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QAbstractItemView::currentChanged(current, previous);
    if (current.isValid() && hasFocus())
        NotifyCurrentCell(this, current);
}

void ListView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QAbstractItemView::selectionChanged(selected, deselected);
    // As Qt does, the first cell of each change stands for the whole range.
    for (const QItemSelection* change : {&selected, &deselected}) {
        if (!change->isEmpty())
            NotifyCellSelection(this, change->front().topLeft());
    }
}

void ListView::ApplyColumnWidths()
{
    m_applyingWidths = true;
    QHeaderView* columns = horizontalHeader();
    const auto& list = Cells().Columns();
    for (std::size_t i = 0; i < list.size(); ++i)
        columns->resizeSection(static_cast<int>(i), m_units.ColumnPixels(std::max(list[i].width, 0)));
    m_applyingWidths = false;
}

void ListView::KeepHeaderColours()
{
    // The list's colours are its cells': the header, a control of its own,
    // keeps the style's colours, text and background together, as the
    // system's header control does. A dark style's light heading text would
    // otherwise be drawn on the cells' light background. Every role is set,
    // so that nothing of the list's palette reaches the header.
    QPalette own = parentWidget() ? parentWidget()->palette() : QApplication::palette();
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = static_cast<QPalette::ColorGroup>(group);
            const auto r = static_cast<QPalette::ColorRole>(role);
            own.setBrush(g, r, own.brush(g, r));
        }
    }
    horizontalHeader()->setPalette(own);
}

bool ListView::event(QEvent* event)
{
    // A new desktop palette or style reaches the header as well.
    const bool result = QTableView::event(event);
    if ((event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) && !m_keepingColours) {
        m_keepingColours = true;
        KeepHeaderColours();
        m_keepingColours = false;
    }
    return result;
}

void ListView::ShowLooks()
{
    // The one list there is always selects whole rows (LVS_EX_FULLROWSELECT),
    // as a table view does.
    setShowGrid((looks.extendedStyle & LVS_EX_GRIDLINES) != 0);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, ToColour(looks.background));
    colours.setColor(QPalette::Text, ToColour(looks.textColour));
    setPalette(colours);
    KeepHeaderColours();
    // Cells whose background matches the list's own need no brush of their own.
    if (looks.textBackground != looks.background)
        m_model.SetCellBackground(ToColour(looks.textBackground));
    else
        m_model.SetCellBackground(std::nullopt);
    viewport()->update();
}

}  // namespace qtbackend
