// @ts-check
// The report list's grid, under the ARIA grid roles. The cells stay where
// the program keeps them, in its list store (one UTF-8 buffer and where each
// cell's text lies in it, in the program's memory); the document holds only
// the rows and columns in view and a few either side, each row and cell
// with its index in the whole grid, and the grid its whole size. Scrolling
// writes the rows and columns it brings into view from the store; a new
// grid rewrites only the cells shown, and of those only the texts that
// changed, so a screen reader is told of what is on screen and nothing else.
// The header row and the Level column stay in view as the list scrolls.
//
// A cell cursor moves as in a desktop list, by the arrows, Home and End,
// PageUp and PageDown, Control+Home and Control+End, and scrolls its cell
// into view; the grid is one tab stop, its cursor cell the one with
// tabindex 0, and that cell takes the focus. Its row stays in the document
// wherever the list is scrolled, so the focus never falls out of the page.
// Cells are text nodes, so no text is ever read as markup.
import * as P from 'zenkel-protocol';

const decoder = new TextDecoder();
// Rows and columns written beyond those in view on each side, so that a
// short scroll shows cells already laid out. Until the list is scrolled or
// filled again, at least so many rows and pixels of columns (at the
// template's widths) are written, more than any list shows: so the grid's
// first frame holds the same cells whatever the dialog font makes of the
// list's size, the cells of the page's first window, made at build time by
// the same numbers. After that only the view and its margins are written,
// which keeps a new grid to a third of the cells on a phone, and a screen
// reader is told of fewer changes.
const { MarginRows: MARGIN_ROWS, MarginColumns: MARGIN_COLUMNS, LeastRows: LEAST_ROWS, LeastWidth: LEAST_WIDTH } =
  P.GridWindow;

/** @typedef {{ align: number, width: number, heading: string }} Column */
/** @typedef {{ memory: { buffer: ArrayBufferLike }, cells: number, stride: number, text: number }} Source */
/** @typedef {HTMLElement & { zkCells: Map<number, HTMLElement>, zkVersion: number }} Row */
/** @typedef {HTMLElement & { zkGrid?: Grid }} List */
/**
 * The grid of one list.
 * @typedef {object} Grid
 * @property {List} list the scrolling box
 * @property {HTMLElement} table
 * @property {Row} headRow
 * @property {HTMLElement} body
 * @property {Column[]} columns
 * @property {number[]} lefts each column's left edge at the template's widths
 * @property {number} total the columns' width
 * @property {number} rows
 * @property {Source | null} source where the cells are, in the program's memory
 * @property {number} version of the fill, counted
 * @property {Map<number, Row>} shownRows
 * @property {number[]} shownColumns
 * @property {{ row: number, column: number }} cursor
 * @property {number} rowHeight
 * @property {boolean} first whether the grid still holds its first fill's cells (LEAST_ROWS, LEAST_WIDTH)
 * @property {HTMLElement | null} [current] the cell that is the tab stop
 * @property {boolean} adopted its cells are the first window's, until its first columns are set
 */

/**
 * @param {string} tag
 * @param {string} className
 * @param {Node | null} parent
 * @param {string} [role]
 * @returns {HTMLElement}
 */
function make(tag, className, parent, role) {
  const element = document.createElement(tag);
  if (className) element.className = className;
  if (role) element.setAttribute('role', role);
  if (parent) parent.appendChild(element);
  return element;
}

// The named 32-bit fields of one record in the program's memory.
/**
 * @template {{ fields: Record<string, number> }} R
 * @param {Int32Array} words
 * @param {number} address
 * @param {R} record
 * @returns {{ [K in keyof R['fields']]: number }}
 */
export function load(words, address, record) {
  const fields = record.fields;
  const names = Object.keys(fields);
  /** @type {Record<string, number>} */
  const out = {};
  for (let i = 0; i < names.length; i++) out[names[i]] = words[(address + fields[names[i]]) >> 2];
  return /** @type {{ [K in keyof R['fields']]: number }} */ (out);
}

/** @param {number} value a COLORREF */
function colour(value) {
  return 'rgb(' + (value & 255) + ',' + ((value >> 8) & 255) + ',' + ((value >> 16) & 255) + ')';
}

// The grid's elements inside the list's scrolling box.
/** @param {List} list */
export function create(list) {
  const adopted = /** @type {HTMLElement | null} */ (list.querySelector(':scope > .zk-grid'));
  const table = adopted || make('div', 'zk-grid', list, 'grid');
  table.setAttribute('aria-readonly', 'true');
  // Not a tab stop itself: focus given to the grid goes on to its cursor cell.
  table.tabIndex = -1;
  /** @param {string} selector @param {string} className @param {HTMLElement} parent @param {string} role */
  const part = (selector, className, parent, role) =>
    /** @type {HTMLElement | null} */ (adopted && parent.querySelector(selector)) || make('div', className, parent, role);
  const head = part(':scope > .zk-grid-head', 'zk-grid-head', table, 'rowgroup');
  const headRow = /** @type {Row} */ (part(':scope > .zk-row', 'zk-row', head, 'row'));
  headRow.setAttribute('aria-rowindex', '1');
  headRow.zkCells = cellsOf(headRow);
  const body = part(':scope > .zk-grid-body', 'zk-grid-body', table, 'rowgroup');
  /** @type {Grid} */
  const grid = {
    list, table, headRow, body, columns: [], lefts: [], total: 0, rows: 0, source: null, version: 0,
    // The cursor starts on the first row's first number, the XP to it.
    shownRows: new Map(), shownColumns: Array.from(headRow.zkCells.keys()), cursor: { row: 0, column: 1 }, rowHeight: 0,
    first: true, adopted: Boolean(adopted),
  };
  // The first window's cells are written lean: each is told what describes
  // it as it is taken over.
  for (const element of body.children) {
    const row = /** @type {Row} */ (element);
    row.zkCells = cellsOf(row);
    row.zkVersion = 0;
    grid.shownRows.set(Number(row.getAttribute('aria-rowindex')) - 2, row);
    for (const [c, cell] of row.zkCells) if (c > 0) describeCell(grid, row, cell, c);
  }
  list.zkGrid = grid;
  list.addEventListener('scroll', () => {
    grid.first = false;
    render(grid);
  }, { passive: true });
  new ResizeObserver(() => render(grid)).observe(list);
  table.addEventListener('keydown', (event) => key(grid, event));
  table.addEventListener('focus', () => focusCursor(grid));
  table.addEventListener('focusin', (event) => {
    const at = place(/** @type {Element} */ (event.target));
    if (at && (at.row !== grid.cursor.row || at.column !== grid.cursor.column)) setCursor(grid, at.row, at.column);
  });
  table.addEventListener('copy', (event) => copy(grid, event));
  return table;
}

// The grid `create` made in `list`.
/** @param {List} list */
function gridOf(list) {
  return /** @type {Grid} */ (list.zkGrid);
}

// The text node that holds a cell's text.
/** @param {HTMLElement} cell */
function textOf(cell) {
  return /** @type {Text} */ (cell.firstChild);
}

// The row and column of a body cell, from its indices.
/** @param {Element} element */
function place(element) {
  const cell = element.closest('.zk-grid-body [aria-colindex]');
  if (!cell || !cell.parentElement) return null;
  return { row: Number(cell.parentElement.getAttribute('aria-rowindex')) - 2,
    column: Number(cell.getAttribute('aria-colindex')) - 1 };
}

// The texts of the cells, read from the program's memory: `source` holds
// where the store's cells and buffer lie (the memory itself may have grown
// since, so its buffer is taken anew for each reading).
/**
 * @param {Source} source
 * @returns {(row: number, column: number) => string}
 */
function reader(source) {
  const buffer = source.memory.buffer;
  const words = new Uint32Array(buffer);
  const bytes = new Uint8Array(buffer);
  const cellWords = P.Cell.size >> 2;
  const rowWords = source.stride * cellWords;
  const base = source.cells >> 2;
  const offsetField = P.Cell.fields.offset >> 2;
  const lengthField = P.Cell.fields.length >> 2;
  return (row, column) => {
    const at = base + row * rowWords + column * cellWords;
    const start = source.text + words[at + offsetField];
    const end = start + words[at + lengthField];
    let ascii = '';
    for (let i = start; i < end; i++) {
      const byte = bytes[i];
      if (byte > 127) return decoder.decode(bytes.subarray(start, end));
      ascii += String.fromCharCode(byte);
    }
    return ascii;
  };
}

// Each column as the program aligns it (the dialog rules' ColumnAlignment).
/**
 * @param {Column[]} columns
 * @param {number} index
 */
function alignment(columns, index) {
  const align = columns[index].align;
  if (align === P.ColumnAlign.Center) return 'zk-center';
  if (align === P.ColumnAlign.Right) return 'zk-right';
  return '';
}

/**
 * @param {Column[]} a
 * @param {Column[]} b
 */
function sameColumns(a, b) {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) {
    if (a[i].align !== b[i].align || a[i].width !== b[i].width || a[i].heading !== b[i].heading) return false;
  }
  return true;
}

/**
 * A row's cells by column, as the document holds them.
 * @param {HTMLElement} row
 * @returns {Map<number, HTMLElement>}
 */
function cellsOf(row) {
  return new Map(Array.from(row.children, (cell) => [Number(cell.getAttribute('aria-colindex')) - 1,
    /** @type {HTMLElement} */ (cell)]));
}

/**
 * A cell is heard after the count with the column's heading and the row's
 * level, which stay in the document with every cell shown.
 * @param {Grid} grid
 * @param {HTMLElement} row
 * @param {HTMLElement} cell
 * @param {number} column
 */
function describeCell(grid, row, cell, column) {
  const id = grid.table.id;
  cell.setAttribute('aria-describedby', `${id}-h${column} ${id}-h0 ${id}-r${row.getAttribute('aria-rowindex')}`);
}

/**
 * @param {Grid} grid
 * @param {Column[]} columns
 */
function setColumns(grid, columns) {
  let template = '';
  const lefts = [];
  let total = 0;
  for (let i = 0; i < columns.length; i++) {
    // Drawn wider by --zk-grid-scale where the page draws the grid's text larger.
    template += 'calc(' + columns[i].width + 'px * var(--zk-grid-scale, 1)) ';
    lefts.push(total);
    total += columns[i].width;
  }
  // The first columns of a grid taken over are already the style sheet's;
  // set again, the same columns would restyle every cell the grid holds,
  // each of which inherits them.
  if (!grid.adopted) {
    grid.table.style.setProperty('--zk-columns', template || 'none');
    grid.table.style.width = 'calc(' + total + 'px * var(--zk-grid-scale, 1))';
  }
  grid.table.setAttribute('aria-colcount', String(columns.length));
  // Every shown cell is made anew for the new columns, but for the first
  // columns of a grid taken over, whose cells are those of these columns.
  if (!grid.adopted) {
    grid.headRow.replaceChildren();
    grid.headRow.zkCells.clear();
    grid.body.replaceChildren();
    grid.shownRows.clear();
    grid.shownColumns = [];
  }
  grid.adopted = false;
  grid.columns = columns;
  grid.lefts = lefts;
  grid.total = total;
}

// Shows the grid the program passes at `address` (a webdom::Grid) in the
// list element `list`. `memory` is the program's memory (anything with a
// `buffer`); the cells are read from it as they come into view, so the
// store's cells must stay where they are until the next fill, as they do:
// the program fills the list again after every change to it.
/**
 * @param {List} list
 * @param {{ buffer: ArrayBufferLike }} memory
 * @param {number} address
 */
export function fill(list, memory, address) {
  const grid = gridOf(list);
  const words = new Int32Array(memory.buffer);
  const bytes = new Uint8Array(memory.buffer);
  const g = load(words, address, P.Grid);
  const columns = [];
  for (let i = 0; i < g.columnCount; i++) {
    const column = load(words, g.columns + i * P.GridColumn.size, P.GridColumn);
    columns.push({ align: column.align, width: column.width,
      heading: decoder.decode(bytes.subarray(column.heading, column.heading + column.headingLength)) });
  }
  const focused = grid.table.contains(document.activeElement);
  // New columns make every shown cell anew. The list is measured before
  // anything is written, so that finding the view does not lay the page
  // out an extra time, and the first frame gets only the cells in view:
  // those either side follow once it is painted.
  const newColumns = !sameColumns(columns, grid.columns);
  const lean = newColumns && !grid.first && grid.total > 0 ? measure(grid) : null;
  if (newColumns) setColumns(grid, columns);
  grid.rows = columns.length ? g.rows : 0;
  grid.source = { memory, cells: g.cells, stride: g.stride, text: g.text };
  if (grid.version) grid.first = false;
  grid.version++;
  grid.cursor.row = Math.max(0, Math.min(grid.cursor.row, grid.rows - 1));
  grid.cursor.column = Math.max(0, Math.min(grid.cursor.column, columns.length - 1));

  // Only what changed is set: a screen reader hears of every change.
  if (grid.table.getAttribute('aria-rowcount') !== String(grid.rows + 1))
    grid.table.setAttribute('aria-rowcount', String(grid.rows + 1));
  if (grid.table.classList.contains('zk-grid-lines') !== (g.gridLines !== 0))
    grid.table.classList.toggle('zk-grid-lines', g.gridLines !== 0);
  /** @type {[CSSStyleDeclaration, 'backgroundColor' | 'color' | 'height', string][]} */
  const looks = [[list.style, 'backgroundColor', colour(g.background)],
    [grid.table.style, 'backgroundColor', colour(g.textBackground)], [grid.table.style, 'color', colour(g.textColour)],
    [grid.body.style, 'height', 'calc(' + grid.rows + ' * var(--zk-row-height))']];
  for (const [style, name, value] of looks) {
    if (style[name] !== value) style[name] = value;
  }
  if (lean) {
    // The scroll position the new grid will have, which the browser clamps
    // to its size once it is laid out.
    const scale = lean.scale;
    lean.left = Math.min(lean.left, Math.max(0, grid.total * scale - lean.width));
    lean.top = Math.min(lean.top, Math.max(0, grid.rows * (grid.rowHeight || 17) + lean.header - lean.height));
    render(grid, lean);
    const version = grid.version;
    requestAnimationFrame(() => setTimeout(() => {
      if (grid.version === version) render(grid);
    }, 0));
  } else {
    render(grid);
  }
  if (focused && !grid.table.contains(document.activeElement)) focusCursor(grid, false);
}

/**
 * Where the list is scrolled and how much of it shows, read at once.
 * @typedef {{ top: number, left: number, width: number, height: number, header: number, scale: number }} ViewBox
 */
/**
 * @param {Grid} grid
 * @returns {ViewBox}
 */
function measure(grid) {
  const list = grid.list;
  if (!grid.rowHeight) {
    const row = grid.body.firstElementChild;
    grid.rowHeight = row instanceof HTMLElement ? row.offsetHeight : 0;
  }
  return { top: list.scrollTop, left: list.scrollLeft, width: list.clientWidth, height: list.clientHeight,
    header: grid.headRow.offsetHeight, scale: scaleOf(grid) };
}

// The rows and columns in view and their margins, the cursor's among them;
// with `lean`, as the list was measured, those in view without margins.
/**
 * @param {Grid} grid
 * @param {ViewBox | null} lean
 */
function inView(grid, lean) {
  const box = lean || measure(grid);
  const margin = lean ? 0 : 1;
  const rowHeight = grid.rowHeight || 17;
  const first = Math.floor(box.top / rowHeight);
  const last = Math.ceil((box.top + box.height - box.header) / rowHeight);
  const rows = [];
  const end = Math.min(grid.rows, Math.max(last + margin * MARGIN_ROWS, grid.first ? first + LEAST_ROWS : 0));
  for (let r = Math.max(0, first - margin * MARGIN_ROWS); r < end; r++) rows.push(r);
  if (grid.rows && !rows.includes(grid.cursor.row)) {
    rows.push(grid.cursor.row);
    rows.sort((a, b) => a - b);
  }

  const columns = grid.columns;
  const scale = box.scale;
  const left = box.left + (columns.length ? columns[0].width * scale : 0);
  const right = box.left + Math.max(box.width, grid.first ? LEAST_WIDTH * scale : 0);
  let from = columns.length;
  let to = 0;
  for (let c = 1; c < columns.length; c++) {
    if (grid.lefts[c] * scale < right && (grid.lefts[c] + columns[c].width) * scale > left) {
      from = Math.min(from, c);
      to = c + 1;
    }
  }
  const shown = columns.length ? [0] : [];
  const columnMargin = margin * MARGIN_COLUMNS;
  for (let c = Math.max(1, from - columnMargin); c < Math.min(columns.length, to + columnMargin); c++) shown.push(c);
  if (columns.length && !shown.includes(grid.cursor.column)) {
    shown.push(grid.cursor.column);
    shown.sort((a, b) => a - b);
  }
  return { rows, columns: shown };
}

// How much wider than their template widths the page draws the columns.
/** @param {Grid} grid */
function scaleOf(grid) {
  const width = grid.table.offsetWidth;
  const min = grid.list.clientWidth;
  if (!grid.total || !width) return 1;
  // The grid is at least as wide as the list; wider, it is its columns' width.
  return width > min + 1 ? width / grid.total : parseFloat(getComputedStyle(grid.table).getPropertyValue('--zk-grid-scale')) || 1;
}

// Brings the document's rows and cells to those in view, writing from
// the store the cells newly shown and those the last fill changed; with
// `lean`, to those in view as the list was measured, without margins.
/**
 * @param {Grid} grid
 * @param {ViewBox | null} [lean]
 */
function render(grid, lean = null) {
  if (!grid.source || !grid.list.isConnected) return;
  const view = inView(grid, lean);
  const text = reader(grid.source);
  const columnsChanged = !sameList(view.columns, grid.shownColumns);
  if (columnsChanged) {
    grid.shownColumns = view.columns;
    syncCells(grid, grid.headRow, view.columns, (cell, c) => {
      textOf(cell).data = grid.columns[c].heading;
    });
  }
  const wanted = new Set(view.rows);
  for (const [r, row] of grid.shownRows) {
    if (!wanted.has(r)) {
      row.remove();
      grid.shownRows.delete(r);
    }
  }
  let next = grid.body.firstElementChild;
  for (const r of view.rows) {
    let row = grid.shownRows.get(r);
    if (!row) {
      row = /** @type {Row} */ (make('div', 'zk-row', null, 'row'));
      row.setAttribute('aria-rowindex', String(r + 2));
      row.style.top = 'calc(' + r + ' * var(--zk-row-height))';
      row.zkCells = new Map();
      row.zkVersion = 0;
      grid.shownRows.set(r, row);
      grid.body.insertBefore(row, next);
    } else {
      next = row.nextElementSibling;
    }
    /** @type {(cell: HTMLElement, column: number) => void} */
    const write = (cell, c) => {
      const value = text(r, c);
      if (textOf(cell).data !== value) textOf(cell).data = value;
    };
    if (row.zkVersion !== grid.version) {
      syncCells(grid, row, view.columns, null);
      for (const [c, cell] of row.zkCells) write(cell, c);
      row.zkVersion = grid.version;
    } else if (columnsChanged) {
      syncCells(grid, row, view.columns, write);
    }
  }
  markCursor(grid);
}

/**
 * @param {number[]} a
 * @param {number[]} b
 */
function sameList(a, b) {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

// Gives `row` the cells of `columns`, in order, keeping those it has;
// `fresh(cell, column)` writes each new one.
/**
 * @param {Grid} grid
 * @param {Row} row
 * @param {number[]} columns
 * @param {((cell: HTMLElement, column: number) => void) | null} fresh
 */
function syncCells(grid, row, columns, fresh) {
  const cells = row.zkCells;
  const wanted = new Set(columns);
  for (const [c, cell] of cells) {
    if (!wanted.has(c)) {
      cell.remove();
      cells.delete(c);
    }
  }
  const header = row === grid.headRow;
  let next = row.firstElementChild;
  for (const c of columns) {
    let cell = cells.get(c);
    if (cell) {
      next = cell.nextElementSibling;
      continue;
    }
    cell = make('div', alignment(grid.columns, c), null, header ? 'columnheader' : c === 0 ? 'rowheader' : 'gridcell');
    cell.setAttribute('aria-colindex', String(c + 1));
    if (header) {
      cell.id = grid.table.id + '-h' + c;
    } else if (c === 0) {
      cell.id = grid.table.id + '-r' + row.getAttribute('aria-rowindex');
      cell.tabIndex = -1;
    } else {
      describeCell(grid, row, cell, c);
      cell.tabIndex = -1;
    }
    cell.appendChild(document.createTextNode(''));
    cells.set(c, cell);
    row.insertBefore(cell, next);
    if (fresh) fresh(cell, c);
  }
  // Cells after a gap of columns not shown are placed in their own; with
  // no gap, every cell falls in its own column by itself.
  const contiguous = columns[columns.length - 1] === columns.length - 1;
  for (const c of columns) {
    const start = contiguous ? '' : String(c + 1);
    const cell = /** @type {HTMLElement} */ (cells.get(c));
    if (cell.style.gridColumnStart !== start) cell.style.gridColumnStart = start;
  }
}

/** @param {Grid} grid */
function cursorCell(grid) {
  const row = grid.shownRows.get(grid.cursor.row);
  return row ? row.zkCells.get(grid.cursor.column) || null : null;
}

// The roving tab stop: the cursor's cell, and no other.
/** @param {Grid} grid */
function markCursor(grid) {
  const cell = cursorCell(grid);
  if (grid.current && grid.current !== cell) grid.current.tabIndex = -1;
  grid.current = cell;
  if (cell && cell.tabIndex !== 0) cell.tabIndex = 0;
}

/**
 * @param {Grid} grid
 * @param {number} row
 * @param {number} column
 */
function setCursor(grid, row, column) {
  grid.cursor.row = row;
  grid.cursor.column = column;
  render(grid);
}

// The cursor's cell takes the focus, scrolled into view first if `reveal`.
/**
 * @param {Grid} grid
 * @param {boolean} [reveal]
 */
function focusCursor(grid, reveal = true) {
  if (!grid.rows) return;
  if (reveal) scrollToCursor(grid);
  render(grid);
  const cell = cursorCell(grid);
  if (cell && document.activeElement !== cell) cell.focus({ preventScroll: true });
}

// Scrolls the list just enough to show the cursor's cell whole, clear of
// the header row and the Level column that stay over the others.
/** @param {Grid} grid */
function scrollToCursor(grid) {
  const list = grid.list;
  const rowHeight = grid.rowHeight || 17;
  const header = grid.headRow.offsetHeight;
  const top = grid.cursor.row * rowHeight;
  const bottom = top + rowHeight + header;
  if (top < list.scrollTop) list.scrollTop = top;
  else if (bottom > list.scrollTop + list.clientHeight) list.scrollTop = bottom - list.clientHeight;
  const c = grid.cursor.column;
  if (c > 0) {
    const scale = scaleOf(grid);
    const left = grid.lefts[c] * scale - grid.columns[0].width * scale;
    const right = (grid.lefts[c] + grid.columns[c].width) * scale;
    if (left < list.scrollLeft) list.scrollLeft = left;
    else if (right > list.scrollLeft + list.clientWidth) list.scrollLeft = right - list.clientWidth;
  }
}

// The cursor keys of a desktop list, over cells: a page is the rows the
// list shows less one.
/**
 * @param {Grid} grid
 * @param {KeyboardEvent} event
 */
function key(grid, event) {
  if (event.defaultPrevented || event.altKey || event.metaKey || event.shiftKey || !grid.rows) return;
  const { row, column } = grid.cursor;
  const lastRow = grid.rows - 1;
  const lastColumn = grid.columns.length - 1;
  const page = Math.max(1, Math.floor((grid.list.clientHeight - grid.headRow.offsetHeight) /
    (grid.rowHeight || 17)) - 1);
  const control = event.ctrlKey;
  /** @type {Record<string, number[]>} */
  const moves = {
    ArrowDown: [row + 1, column],
    ArrowUp: [row - 1, column],
    ArrowRight: [row, column + 1],
    ArrowLeft: [row, column - 1],
    PageDown: [row + page, column],
    PageUp: [row - page, column],
    Home: control ? [0, 0] : [row, 0],
    End: control ? [lastRow, lastColumn] : [row, lastColumn],
  };
  const to = moves[event.key];
  if (!to || (control && event.key !== 'Home' && event.key !== 'End')) return;
  event.preventDefault();
  setCursor(grid, Math.max(0, Math.min(lastRow, to[0])), Math.max(0, Math.min(lastColumn, to[1])));
  focusCursor(grid);
}

// A selection over several cells is copied as a table is: the rectangle
// from the first cell it touches to the last, a tab between cells and a
// line a row, read from the store. A selection that reaches past the
// rows shown takes the rows out of view on that side too, and one that
// covers a row to its end the columns out of view past it. Within one
// cell the browser copies what is selected.
/**
 * @param {Grid} grid
 * @param {ClipboardEvent} event
 */
function copy(grid, event) {
  const selection = document.getSelection();
  if (!selection || selection.rangeCount !== 1 || !event.clipboardData || !grid.source) return;
  const range = selection.getRangeAt(0);
  const touched = [];
  for (const row of [grid.headRow, ...grid.body.children]) {
    if (!range.intersectsNode(row)) continue;
    for (const cell of row.children) {
      if (range.intersectsNode(cell)) touched.push({ row: Number(row.getAttribute('aria-rowindex')) - 2,
        column: Number(cell.getAttribute('aria-colindex')) - 1, rowElement: row });
    }
  }
  if (touched.length < 2) return;
  // The header row is row -1. past(node): the selection goes on to the end of `node` or beyond.
  const past = (/** @type {Node} */ node) => range.comparePoint(node, node.childNodes.length) <= 0;
  const first = touched[0];
  const last = touched[touched.length - 1];
  const fromRow = first.row;
  const shown = grid.body.lastElementChild;
  const toRow = shown && past(shown) ? grid.rows - 1 : last.row;
  const fromColumn = Math.min(first.column, last.column);
  const toColumn = past(last.rowElement) ? grid.columns.length - 1 : Math.max(first.column, last.column);
  const text = reader(grid.source);
  const lines = [];
  for (let r = fromRow; r <= toRow; r++) {
    const texts = [];
    for (let c = fromColumn; c <= toColumn; c++) texts.push(r < 0 ? grid.columns[c].heading : text(r, c));
    lines.push(texts.join('\t'));
  }
  event.clipboardData.setData('text/plain', lines.join('\n') + '\n');
  event.preventDefault();
}

// The cursor's cell takes the focus, for focus given to the list.
/** @param {List} list */
export function focus(list) {
  focusCursor(gridOf(list));
}

// Runs `callback` in a task of its own, after the grid's writes of the
// task that calls it.
/** @param {() => void} callback */
export function afterWrites(callback) {
  setTimeout(callback, 0);
}

