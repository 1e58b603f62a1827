// The report list's grid. Rows are blocks under the ARIA table roles, each
// with `content-visibility: auto`, so the browser lays out and paints only
// the rows near the view while every row stays in the document for
// find-in-page, copy and screen readers; aria-rowcount and aria-colcount
// give the true counts while rows out of view are still being written
// (see fill). The program hands the
// grid over as it keeps it, one UTF-8 buffer and where each cell's text lies
// in it; cells are text nodes, so no text is ever read as markup. A new grid
// rewrites only the texts that changed and adds or drops only the rows and
// cells that differ in number. The rows in view are written at once; the
// others right after the frame that shows them, the table marked busy
// meanwhile, so the first paint waits for nothing the screen does not show.
'use strict';

var ZenkelGrid = (function () {
  const P = ZenkelProtocol;
  const decoder = new TextDecoder();

  function make(tag, className, parent, role) {
    const element = document.createElement(tag);
    if (className) element.className = className;
    if (role) element.setAttribute('role', role);
    if (parent) parent.appendChild(element);
    return element;
  }

  // The named 32-bit fields of one record in the program's memory.
  function load(words, address, record) {
    const fields = record.fields;
    const names = Object.keys(fields);
    const out = {};
    for (let i = 0; i < names.length; i++) out[names[i]] = words[(address + fields[names[i]]) >> 2];
    return out;
  }

  function colour(value) {
    return 'rgb(' + (value & 255) + ',' + ((value >> 8) & 255) + ',' + ((value >> 16) & 255) + ')';
  }

  // The grid's elements inside the list's scrolling box.
  function create(list) {
    const table = make('div', 'zk-grid', list, 'table');
    table.tabIndex = 0;
    const head = make('div', 'zk-grid-head', table, 'rowgroup');
    const headRow = make('div', 'zk-row', head, 'row');
    headRow.setAttribute('aria-rowindex', '1');
    const body = make('div', 'zk-grid-body', table, 'rowgroup');
    table.addEventListener('copy', (event) => copy(table, event));
    list.zkGrid = { list, table, headRow, body, columns: [], rows: 0, rowHeight: 17, measured: false, pending: null };
    return table;
  }

  // A selection over several cells is copied as a table is: the cells it
  // touches, whole, a tab between cells and a line a row. Within one cell
  // the browser copies what is selected.
  function copy(table, event) {
    const selection = document.getSelection();
    if (!selection || selection.rangeCount !== 1 || !event.clipboardData) return;
    const range = selection.getRangeAt(0);
    const lines = [];
    let cells = 0;
    for (const row of table.querySelectorAll('[role="row"]')) {
      if (!range.intersectsNode(row)) continue;
      const texts = [];
      for (let cell = row.firstElementChild; cell; cell = cell.nextElementSibling) {
        if (range.intersectsNode(cell)) texts.push(cell.textContent);
      }
      cells += texts.length;
      lines.push(texts.join('\t'));
    }
    if (cells < 2) return;
    event.clipboardData.setData('text/plain', lines.join('\n') + '\n');
    event.preventDefault();
  }

  // Each column as the program aligns it (the dialog rules' ColumnAlignment).
  function alignment(columns, index) {
    const align = columns[index].align;
    if (align === P.ColumnAlign.Center) return 'zk-center';
    if (align === P.ColumnAlign.Right) return 'zk-right';
    return '';
  }

  function sameColumns(a, b) {
    if (a.length !== b.length) return false;
    for (let i = 0; i < a.length; i++) {
      if (a[i].align !== b[i].align || a[i].width !== b[i].width || a[i].heading !== b[i].heading) return false;
    }
    return true;
  }

  function setColumns(grid, columns) {
    const cells = [];
    let template = '';
    let total = 0;
    for (let i = 0; i < columns.length; i++) {
      const cell = make('div', alignment(columns, i), null, 'columnheader');
      cell.appendChild(document.createTextNode(columns[i].heading));
      cells.push(cell);
      // Drawn wider by --zk-grid-scale where the page draws the grid's text larger.
      template += 'calc(' + columns[i].width + 'px * var(--zk-grid-scale, 1)) ';
      total += columns[i].width;
    }
    grid.headRow.replaceChildren(...cells);
    grid.table.style.setProperty('--zk-columns', template || 'none');
    grid.table.style.width = 'calc(' + total + 'px * var(--zk-grid-scale, 1))';
    grid.table.setAttribute('aria-colcount', String(columns.length));
    // The rows are remade for the new columns.
    grid.body.textContent = '';
    grid.rows = 0;
    grid.columns = columns;
  }

  function newRow(grid, index) {
    const row = make('div', 'zk-row', null, 'row');
    row.setAttribute('aria-rowindex', String(index + 2));
    const columns = grid.columns;
    for (let i = 0; i < columns.length; i++) make('div', alignment(columns, i), row, 'cell').appendChild(document.createTextNode(''));
    return row;
  }

  // Shows the grid the program passes at `address` (a webdom::Grid) in the
  // list element `list`; `heap` is a view of the program's memory.
  function fill(list, heap, address) {
    const grid = list.zkGrid;
    const words = new Int32Array(heap.buffer);
    const bytes = new Uint8Array(heap.buffer);
    const g = load(words, address, P.Grid);
    const text = (offset, length) => decoder.decode(bytes.subarray(offset, offset + length));

    const columns = [];
    for (let i = 0; i < g.columnCount; i++) {
      const column = load(words, g.columns + i * P.GridColumn.size, P.GridColumn);
      columns.push({ align: column.align, width: column.width, heading: text(column.heading, column.headingLength) });
    }
    if (!sameColumns(columns, grid.columns)) setColumns(grid, columns);

    // The buffer and the cells' places are copied now, as the program's
    // memory may change before the rows out of view are written. One
    // decode for the whole buffer; when it is all ASCII, byte offsets are
    // string offsets and each cell is a slice of it.
    const rows = columns.length ? g.rows : 0;
    const cellWords = P.Cell.size >> 2;
    const start = g.cells >> 2;
    const places = words.slice(start, start + rows * g.stride * cellWords);
    const buffer = bytes.slice(g.text, g.text + g.textLength);
    const all = decoder.decode(buffer);
    const ascii = all.length === buffer.length;
    const offsetField = P.Cell.fields.offset >> 2;
    const lengthField = P.Cell.fields.length >> 2;
    const rowWords = g.stride * cellWords;
    const texts = (row, column) => {
      const at = row * rowWords + column * cellWords;
      const offset = places[at + offsetField] >>> 0;
      const length = places[at + lengthField] >>> 0;
      return ascii ? all.substr(offset, length) : decoder.decode(buffer.subarray(offset, offset + length));
    };

    grid.table.setAttribute('aria-rowcount', String(rows + 1));
    grid.table.classList.toggle('zk-grid-lines', g.gridLines !== 0);
    list.style.backgroundColor = colour(g.background);
    grid.table.style.backgroundColor = colour(g.textBackground);
    grid.table.style.color = colour(g.textColour);

    while (grid.rows > rows) {
      grid.body.lastChild.remove();
      grid.rows--;
    }
    if (writeInView(grid, texts, rows)) {
      finish(grid);
      return;
    }
    grid.table.setAttribute('aria-busy', 'true');
    writing.add(grid);
    const pending = { texts, rows };
    grid.pending = pending;
    requestAnimationFrame(() => {
      // The page's layout may have resized the list since: the rows in view
      // now are written before this frame paints.
      if (grid.pending === pending) writeInView(grid, texts, rows);
      const after = new MessageChannel();
      after.port1.onmessage = () => {
        if (grid.pending !== pending) return;
        write(grid, texts, 0, rows);
        finish(grid);
      };
      after.port2.postMessage(0);
    });
  }

  // The rows in view, and those above them if they are still to be made;
  // true if that is every row.
  function writeInView(grid, texts, rows) {
    const list = grid.list;
    const first = Math.min(rows, Math.floor(list.scrollTop / grid.rowHeight));
    const last = Math.min(rows, first + Math.ceil(list.clientHeight / grid.rowHeight) + 1);
    write(grid, texts, Math.min(first, grid.rows), last);
    return first === 0 && last === rows;
  }

  // Rows `from` to `to`, with the texts texts(row, column), made where
  // they are missing.
  function write(grid, texts, from, to) {
    const fresh = document.createDocumentFragment();
    for (; grid.rows < to; grid.rows++) fresh.appendChild(newRow(grid, grid.rows));
    grid.body.appendChild(fresh);
    let row = grid.body.children[from];
    for (let r = from; r < to; r++, row = row.nextSibling) {
      let c = 0;
      for (let cell = row.firstChild; cell; cell = cell.nextSibling, c++) {
        const node = cell.firstChild;
        const text = texts(r, c);
        if (node.data !== text) node.data = text;
      }
    }
  }

  function finish(grid) {
    grid.pending = null;
    writing.delete(grid);
    if (waiting.length) setTimeout(settle, 0);
    grid.table.removeAttribute('aria-busy');
    // The rows' height as the style sheet makes it, read once it is laid out.
    if (!grid.measured && grid.body.firstElementChild) {
      requestAnimationFrame(() => {
        const row = grid.body.firstElementChild;
        if (row && row.offsetHeight) {
          grid.rowHeight = row.offsetHeight;
          grid.measured = true;
        }
      });
    }
  }

  // Grids still writing rows out of view, and what waits for them.
  const writing = new Set();
  let waiting = [];

  // Runs `callback` in a task of its own once no grid is writing rows.
  function afterWrites(callback) {
    waiting.push(callback);
    setTimeout(settle, 0);
  }

  function settle() {
    if (writing.size || !waiting.length) return;
    const run = waiting;
    waiting = [];
    for (const callback of run) callback();
  }

  return { create, fill, load, afterWrites };
})();
