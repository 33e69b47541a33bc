// Independent check of the spreadsheet functions: a table of calls is
// evaluated by our engine (through the oracle driver) and by the npm package
// @formulajs/formulajs; numbers agree to 1e-12 relative, texts, logicals and
// error values exactly. Dates are compared as serial days (30 December 1899
// is day 0). Where the package departs from the usual spreadsheet result,
// the case carries `usual` (what the engine must give) and the reason.
//   node check_functions.js <path of sheet_oracle_driver>
'use strict';
const { spawnSync } = require('child_process');
const path = require('path');
const formulajs = require(require.resolve('@formulajs/formulajs', { paths: [__dirname] }));

const driver = process.argv[2];
if (!driver) { console.error('usage: node check_functions.js <sheet_oracle_driver>'); process.exit(2); }

// A range argument: rows of cells (null = empty cell).
const R = (...rows) => ({ range: rows });
const C = (...values) => ({ range: values.map((v) => [v]) });  // one column
const MISSING = { missing: true };
const NUM = (n) => ({ number: n });
const ERR = (e) => ({ error: e });
const TXT = (t) => ({ text: t });
const BOOL = (b) => ({ logical: b });

const mixed = C(1, 'a', null, 2.5, true, '3');
const cases = [
  // ranges: text, logicals and empty cells are skipped
  ['SUM', mixed, { usual: NUM(3.5), reason: 'the package adds TRUE and the text "3" of a range; spreadsheets skip them' }], ['SUM', 1, 2, 3], ['SUM', -1.5, 0.5], ['SUM', C(0.1, 0.2, 0.3)], ['SUM', '3', 1],
  ['AVERAGE', mixed], ['AVERAGE', 1, 2, 4], ['AVERAGE', C(-2, 2, 0.5)],
  ['MIN', mixed], ['MIN', -3, 0, 2], ['MAX', mixed], ['MAX', -3, -0.5],
  ['COUNT', mixed], ['COUNT', 1, 2, 3], ['COUNTA', mixed], ['COUNTA', 1, 'x'],
  ['MEDIAN', mixed, { usual: NUM(1.75), reason: 'the package takes text and logicals of a range into the median' }], ['MEDIAN', 1, 3, 2, 4], ['MEDIAN', 5, -1, 3],
  ['STDEV', mixed], ['STDEV', 2, 4, 4, 4, 5, 5, 7, 9], ['STDEVP', 2, 4, 4, 4, 5, 5, 7, 9], ['STDEVP', mixed],
  ['VAR', 1, 2, 3, 4], ['VAR', mixed], ['VARP', 1, 2, 3, 4], ['VARP', C(0.5, -0.5)],
  ['PRODUCT', mixed, { usual: NUM(2.5), reason: 'the package answers #VALUE! for text in a range; spreadsheets skip it' }], ['PRODUCT', 2, -3, 0.5], ['PRODUCT', 0, 5],
  // math
  ['ABS', -2.5], ['ABS', 0], ['INT', -2.5], ['INT', 2.5], ['INT', -0.5],
  ['TRUNC', -2.56, 1], ['TRUNC', 2.99], ['TRUNC', 1234.567, -2],
  ['ROUND', 2.5, 0], ['ROUND', -2.5, 0], ['ROUND', 1.005, 2], ['ROUND', 2.675, 2], ['ROUND', 1234.5, -2], ['ROUND', -0.5, 0],
  ['ROUND', 0.125, 2], ['ROUND', 12345.6789, 3],
  ['ROUNDUP', 1.201, 2], ['ROUNDUP', -1.201, 2], ['ROUNDUP', 0.5, 0], ['ROUNDUP', 1234, -2],
  ['ROUNDDOWN', 1.299, 1], ['ROUNDDOWN', -1.299, 1], ['ROUNDDOWN', 0.5, 0],
  ['MOD', -3, 2], ['MOD', 3, -2], ['MOD', 5.5, 2], ['MOD', 0, 3], ['MOD', 1, 0],
  ['SQRT', 2], ['SQRT', 0], ['SQRT', -1],
  ['POWER', 2, 10], ['POWER', 2, -0.5], ['POWER', -8, 3], ['POWER', 0, 0],
  ['POWER', 0, -1, { usual: ERR('#DIV/0!'), reason: 'the package answers Infinity instead of #DIV/0!' }],
  ['POWER', -8, 1 / 3],
  ['EXP', 1], ['EXP', -2.5], ['EXP', 0], ['LN', Math.E], ['LN', 0.5], ['LN', 0],
  ['LN', -1, { usual: ERR('#NUM!'), reason: 'the package answers NaN' }],
  ['LOG', 8, 2], ['LOG', 100], ['LOG', 0.5, 4], ['LOG', -1, { usual: ERR('#NUM!'), reason: 'the package answers NaN' }],
  ['LOG10', 1000], ['LOG10', 0.5], ['LOG10', 0],
  ['PI'], ['SIN', 0.5], ['SIN', -Math.PI / 6], ['COS', 0.5], ['COS', 0], ['TAN', 0.5], ['TAN', -1],
  ['ASIN', 0.5], ['ASIN', -1], ['ASIN', 2], ['ACOS', 0.5], ['ACOS', -1], ['ACOS', 1.5], ['ATAN', 0.5], ['ATAN', -100],
  ['ATAN2', 1, 0, { usual: NUM(0), reason: 'the package takes (y, x); spreadsheets take (x, y)' }],
  ['ATAN2', 1, 1], ['ATAN2', -1, 0.5, { usual: NUM(Math.atan2(0.5, -1)), reason: 'argument order (x, y)' }],
  ['ATAN2', 0, 0, { usual: ERR('#DIV/0!'), reason: 'the package answers 0 where both coordinates are 0' }],
  ['DEGREES', Math.PI], ['DEGREES', -0.5], ['RADIANS', 180], ['RADIANS', -45],
  ['SIGN', -0.5], ['SIGN', 0], ['SIGN', 3],
  ['FACT', 5], ['FACT', 0], ['FACT', 5.9], ['FACT', 170],
  ['FACT', -1, { usual: ERR('#NUM!'), reason: 'the package recurses until the stack overflows' }],
  ['FACT', 171, { usual: ERR('#NUM!'), reason: 'the package answers Infinity' }],
  ['CEILING', 2.5, 1], ['CEILING', 0.3, 0.1], ['CEILING', -2.5, -2], ['CEILING', 4.42, 0.05], ['CEILING', 5, 0],
  ['CEILING', 2.5, -1],
  ['FLOOR', 2.5, 1], ['FLOOR', -2.5, -2], ['FLOOR', 4.42, 0.05],
  ['FLOOR', 0.3, 0.1, { usual: NUM(0.3), reason: 'the package floors the binary quotient 2.9999999999999996 and answers 0.2' }],
  ['FLOOR', 5, 0, { usual: NUM(0), reason: 'a multiple of 0 gives 0' }],
  // logical and information
  ['IF', true, 'y', 'n'], ['IF', false, 'y', 'n'], ['IF', 0, 1], ['IF', 2, 1, 2],
  ['AND', true, 1], ['AND', true, 0], ['AND', C(true, 1, null)], ['OR', false, 0], ['OR', C(false, 1)], ['NOT', 0], ['NOT', true],
  ['TRUE'], ['FALSE'],
  ['ISBLANK', C(null)], ['ISBLANK', C(0)], ['ISNUMBER', 1], ['ISNUMBER', '1'], ['ISTEXT', 'a'], ['ISTEXT', 1],
  ['ISERROR', ERR('#DIV/0!')], ['ISERROR', 1], ['NA'],
  // text
  ['LEN', 'abc'], ['LEN', ''], ['LEN', 12.5], ['LEFT', 'abcdef', 2], ['LEFT', 'abc'], ['LEFT', 'abc', 9], ['LEFT', 'abc', 0],
  ['RIGHT', 'abcdef', 2], ['RIGHT', 'abc'], ['RIGHT', 'abc', 9], ['MID', 'abcdef', 2, 3], ['MID', 'abc', 5, 1], ['MID', 'abc', 1, 0, { usual: TXT(''), reason: 'the package answers #VALUE! for a length of 0; spreadsheets give empty text' }],
  ['MID', 'abc', 0, 1], ['UPPER', 'aBc 1'], ['LOWER', 'AbC 1'], ['TRIM', '  a   b  '], ['TRIM', 'x'],
  ['CONCATENATE', 'a', 'b', 'c'], ['CONCATENATE', 'n=', 1.5], ['CONCATENATE', 'x', true],
  ['VALUE', '1.5'], ['VALUE', '-2e3'], ['VALUE', '50%'], ['VALUE', 'x', { usual: ERR('#VALUE!'), reason: 'the package answers 0 for text that is no number' }],
  ['TEXT', 1234.567, '#,##0.00'], ['TEXT', 0.125, '0.0%'], ['TEXT', -2.5, '0'], ['TEXT', 45351, 'yyyy-mm-dd', { usual: TXT('2024-02-29'), reason: 'the package has no date codes in TEXT' }],
  ['FIXED', 1234.567], ['FIXED', 1234.567, 1], ['FIXED', 1234.567, 1, true], ['FIXED', -1234.5, 0], ['FIXED', 0.5, 0],
  ['FIXED', 1234.567, -2],
  // lookup
  ['CHOOSE', 2, 'a', 'b', 'c'], ['CHOOSE', 1, 10, 20], ['CHOOSE', 4, 'a', 'b'],
  ['INDEX', R([1, 2], [3, 4]), 2, 1], ['INDEX', R([1, 2], [3, 4]), 1, 2], ['INDEX', C(10, 20, 30), 3], ['INDEX', R([1, 2], [3, 4]), 3, 1],
  ['MATCH', 25, C(10, 20, 30, 40)], ['MATCH', 30, C(10, 20, 30, 40), 0], ['MATCH', 'B', C('a', 'b', 'c'), 0], ['MATCH', 5, C(10, 20), 1],
  ['MATCH', 25, C(40, 30, 20, 10), -1],
  ['VLOOKUP', 35, R([10, 'ten'], [20, 'twenty'], [30, 'thirty'], [40, 'forty']), 2],
  ['VLOOKUP', 20, R([10, 'ten'], [20, 'twenty'], [30, 'thirty']), 2, false],
  ['VLOOKUP', 25, R([10, 'ten'], [20, 'twenty'], [30, 'thirty']), 2, false],
  ['VLOOKUP', 'TWENTY', R(['ten', 1], ['twenty', 2]), 2, false],
  ['VLOOKUP', 5, R([10, 'ten'], [20, 'twenty']), 2],
  ['HLOOKUP', 25, R([10, 20, 30], ['a', 'b', 'c']), 2], ['HLOOKUP', 30, R([10, 20, 30], ['a', 'b', 'c']), 2, false],
  // dates: serial days from 30 December 1899
  ['DATE', 2024, 2, 29], ['DATE', 1900, 3, 1], ['DATE', 2023, 13, 1], ['DATE', 2024, 1, 0], ['DATE', 2000, -1, 15], ['DATE', 99, 1, 1],
  ['YEAR', 45351], ['YEAR', 61], ['MONTH', 45351], ['MONTH', 45351.99], ['DAY', 45351], ['DAY', 61], ['YEAR', 2958465],
  ['TODAY'], ['NOW'],
];

// ---- our engine ------------------------------------------------------------

const isText = (v) => typeof v === 'string';
function formulaLiteral(v) {
  if (typeof v === 'number') return String(v);
  if (typeof v === 'boolean') return v ? 'TRUE' : 'FALSE';
  if (isText(v)) return '"' + v.replace(/"/g, '""') + '"';
  if (v && v.missing) return '';
  if (v && v.error) return v.error;
  throw new Error('no literal for ' + JSON.stringify(v));
}
function cellEntry(v) {
  if (typeof v === 'number') return String(v);
  if (typeof v === 'boolean') return v ? 'TRUE' : 'FALSE';
  if (isText(v)) {
    const plain = v !== '' && !/^[=+\-.0-9]/.test(v) && !/^(true|false)$/i.test(v) && !/%$/.test(v);
    return plain ? v : '="' + v.replace(/"/g, '""') + '"';
  }
  if (v && v.error) return '=' + v.error;
  throw new Error('no entry for ' + JSON.stringify(v));
}
function columnName(c) { let s = ''; while (c > 0) { const r = (c - 1) % 26; s = String.fromCharCode(65 + r) + s; c = Math.floor((c - 1) / 26); } return s; }

const script = [];
const formulas = [];
for (const [fn, ...rest] of cases) {
  const args = rest.filter((a) => !(a && (a.usual || a.reason)));
  script.push('book');
  let block = 0;
  const texts = args.map((a) => {
    if (a && a.range) {
      const col0 = 1 + 10 * block++;
      a.range.forEach((row, i) => row.forEach((v, j) => {
        if (v !== null) script.push(['set', i + 1, col0 + j, cellEntry(v)].join('\t'));
      }));
      const rows = a.range.length, cols = a.range[0].length;
      return columnName(col0) + '1:' + columnName(col0 + cols - 1) + rows;
    }
    return formulaLiteral(a);
  });
  const text = fn + '(' + texts.join(',') + ')';
  formulas.push(text);
  script.push('eval\t' + text);
}
const run = spawnSync(driver, [], { input: script.join('\n') + '\n', encoding: 'utf8' });
if (run.status !== 0) { console.error(run.stderr); process.exit(1); }
if (run.stderr) { console.error(run.stderr); process.exit(1); }
const ours = run.stdout.trim().split('\n').map((l) => JSON.parse(l));

// ---- the package -------------------------------------------------------------

// The package's own error values (it recognises errors by identity).
const packageErrors = { '#DIV/0!': formulajs.AVERAGE([[null]]), '#N/A': formulajs.NA(), '#NUM!': formulajs.SQRT(-1) };
// Functions the package files under another name.
const packageName = { STDEV: 'STDEVS', VAR: 'VARS' };
function jsArg(a) {
  // A one-cell range reaches a function as the cell's value.
  if (a && a.range) return a.range.length === 1 && a.range[0].length === 1 ? a.range[0][0] : a.range.map((row) => row.slice());
  if (a && a.missing) return undefined;
  if (a && a.error) return packageErrors[a.error];
  return a;
}
const serialOf = (d) => (Date.UTC(d.getFullYear(), d.getMonth(), d.getDate(), d.getHours(), d.getMinutes(), d.getSeconds(), d.getMilliseconds()) - Date.UTC(1899, 11, 30)) / 86400000;
function theirs(fn, args) {
  let r;
  try { r = formulajs[packageName[fn] || fn](...args.map(jsArg)); } catch (e) { return { thrown: String(e) }; }
  if (r instanceof Date) return { number: serialOf(r), date: true };
  if (r instanceof Error) return { error: r.message };
  if (typeof r === 'number') return Number.isFinite(r) ? { number: r } : { nonfinite: String(r) };
  if (typeof r === 'string') return { text: r };
  if (typeof r === 'boolean') return { logical: r };
  return { other: String(r) };
}

function same(a, b, fn) {
  if ('number' in a && 'number' in b) {
    if (fn === 'NOW') return Math.abs(a.number - b.number) < 2 / 1440;
    if (a.number === b.number) return true;
    const scale = Math.max(Math.abs(a.number), Math.abs(b.number));
    return scale < 1e-300 || Math.abs(a.number - b.number) <= 1e-12 * scale;
  }
  for (const k of ['text', 'logical', 'error']) if (k in a && k in b) return a[k] === b[k];
  return false;
}

let failures = 0, departures = 0;
cases.forEach(([fn, ...rest], i) => {
  const opt = rest.find((a) => a && (a.usual || a.reason)) || {};
  const args = rest.filter((a) => !(a && (a.usual || a.reason)));
  const mine = ours[i];
  const pkg = theirs(fn, args);
  if (opt.usual) {
    departures++;
    if (!same(mine, opt.usual, fn)) { failures++; console.log(`FAIL ${formulas[i]}: ours ${JSON.stringify(mine)}, usual ${JSON.stringify(opt.usual)} (${opt.reason})`); }
    if (same(pkg, opt.usual, fn)) console.log(`note ${formulas[i]}: the package now agrees with the usual result`);
    return;
  }
  if (!same(mine, pkg, fn)) { failures++; console.log(`FAIL ${formulas[i]}: ours ${JSON.stringify(mine)}, package ${JSON.stringify(pkg)}`); }
});
console.log(`${cases.length} calls, ${departures} listed departures of the package, ${failures} failures`);
process.exit(failures ? 1 : 0);
