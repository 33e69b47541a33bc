// Independent check of number formats: (format code, value) pairs rendered
// by our engine (through the oracle driver) and by the npm package numfmt;
// the texts agree exactly, except for the cases listed below where the
// package is plainly wrong, each with the reason and the text the engine
// must show.
//   node check_formats.js <path of sheet_oracle_driver>
'use strict';
const { spawnSync } = require('child_process');
const numfmt = require(require.resolve('numfmt', { paths: [__dirname] }));

const driver = process.argv[2];
if (!driver) { console.error('usage: node check_formats.js <sheet_oracle_driver>'); process.exit(2); }

// Values for every code: magnitudes from 1e-10 to 1e15, halves at the last
// place, negatives and zero.
const generated = [0, 1, -1, 0.5, -0.5, 2.5, -2.5, 1.005, 2.345, 2.675, 1234.5, -1234.5, 0.125, 0.0625, 999.995, -0.005];
for (let e = -10; e <= 15; e++) for (const m of [1, 1.5, 3.14159265358979, -7.25]) generated.push(Number((m * 10 ** e).toPrecision(15)));
// Engineering codes: values whose rounding carries into a new digit inside an
// exponent group (99.96 -> 100.0E+0) and across groups (999.96 -> 1.0E+3).
const engineeringCodes = ['##0.0E+0', '##0E+0', '###.0E+0', '##0.00E+00'];
const carries = [];
for (let e = -9; e <= 12; e += 3) for (const m of [9.996, 99.94, 99.96, 999.94, 999.96, 999.996, 1.2345]) for (const s of [1, -1]) carries.push(Number((s * m * 10 ** e).toPrecision(15)));
const dates = [61, 366, 1000.25, 36526, 45351, 45351.5, 45351.999, 2958465, 0.75, 0.2534722, 1.5];

const partCodes = [
  '0.00', '#,##0.00_);(#,##0.00)', '0.00E+00', '0%', '[Red]0.0', 'General',
  '$#,##0.00_);($#,##0.00)', '#,##0.00', '0', '0.000', '0.0', '#,##0', '#,##0.0', '#,##0.000_);(#,##0.000)',
  '0.000E+00', '0.0%', '[Red]0.00',
];
const featureCodes = [
  '#,##0', '#,##0,', '0.0,,', '0.00;-0.00;"zero"', '0.0#', '#.##', '000', '\\$0.00', '"Qty "0', '_(0_)', '0.00%',
  '0.00E-00', '0.0e+0', '[Blue]0;[Red]-0', '[>=100]"big";[<0]"neg";0.0', '0.00_)', '#,##0.00 "mm"',
];
const fractionCodes = ['# ?/?', '# ??/??', '# ?/8', '?/?'];
const dateCodes = [
  'yyyy-mm-dd', 'd/m/yy', 'dd-mmm-yyyy', 'dddd, mmmm d, yyyy', 'ddd', 'mmmmm', 'h:mm', 'hh:mm:ss', 'h:mm AM/PM',
  'h:mm:ss.00', '[h]:mm:ss', '[mm]:ss', 'yyyy-mm-dd hh:mm', 'm/d/yy h:mm', 'mm:ss.0',
];

// The package is wrong here; each departure says what the engine shows instead.
// Single pairs: [code, value, the engine's text, reason].
const departures = [
  ['# ??/??', 3.14159265358979, '3 14/99', 'the closest fraction with two-digit denominators is 14/99; the package shows 1/7'],
  ['# ?/?', 0.0625, ' 1/9', '1/9 lies closer to 0.0625 than 0; the package shows a zero'],
  ['?/?', 0.0625, '1/9', '1/9 lies closer to 0.0625 than 0/1'],
  ['##0.0E+0', 0, '0.0E+0', 'zero shows one integer digit under "##0"; the package pads it to "000"'],
  ['###.0E+0', 0, '.0E+0', 'zero shows no integer digit under "###", as under "#.0"; the package pads it to "000"'],
  ['##0E+0', 0, '0E+0', 'zero shows one integer digit under "##0"; the package pads it to "000"'],
  ['##0.00E+00', 0, '0.00E+00', 'zero shows one integer digit under "##0"; the package pads it to "000"'],
];
// Whole codes the package gets wrong: [code, reason, the engine's text from the package's text].
const codeDepartures = [
  ['0.0e+0', 'the package refuses a lower-case "e+", which spreadsheets accept; the text is that of "0.0E+0" with a lower-case e',
   (v) => numfmt.format('0.0E+0', v).replace('E', 'e')],
];
// A fraction code that rounds a small negative value to zero: the package
// writes "-0", the engine writes zero without a minus, as every other code does.
// A fraction text's value: "-31 3/7", "220/7", "  1/99", "3    ".
function fractionValue(text) {
  const t = text.trim();
  const neg = t.startsWith('-');
  const m = /^-?\s*(?:(\d+)\s+)?(?:(\d+)\/(\d+))?\s*$/.exec(t) || /^-?\s*(\d+)\s*$/.exec(t);
  if (!m) return NaN;
  const whole = Number(m[1] || 0), num = Number(m[2] || 0), den = Number(m[3] || 1);
  const v = whole + num / den;
  return neg ? -v : v;
}
// The package often misses the closest fraction (it shows 31 2/5 for
// 31.4159 under "# ?/?" where 3/7 is closer): where the texts differ, the
// engine's fraction must lie strictly closer to the value.
const closerFraction = (code, v, mine, theirs) =>
  fractionCodes.includes(code) && Math.abs(fractionValue(mine) - v) < Math.abs(fractionValue(theirs) - v);
const minusZero = (text) => text.replace(/^-0(?=\s)/, '0');

const pairs = [];
for (const code of [...partCodes, ...featureCodes]) for (const v of generated) pairs.push([code, v]);
for (const code of engineeringCodes) for (const v of [...generated, ...carries]) pairs.push([code, v]);
for (const code of fractionCodes) for (const v of generated.filter((x) => Math.abs(x) < 1e6)) pairs.push([code, v]);
// Dates agree from 1 March 1900 (day 61) on; before that the other programs
// count an invented 29 February 1900. Times of day agree for every value.
const timeOnly = (code) => !/[ymd]/i.test(code.replace(/\[m+\]|mm:ss|h:mm/gi, ''));
for (const code of dateCodes) for (const v of dates) if (v >= 61 || timeOnly(code)) pairs.push([code, v]);

const script = pairs.map(([code, v]) => `fmt\t${code}\t${v}`);
const run = spawnSync(driver, [], { input: script.join('\n') + '\n', encoding: 'utf8' });
if (run.status !== 0 || run.stderr) { console.error(run.stderr); process.exit(1); }
const ours = run.stdout.trim().split('\n').map((l) => JSON.parse(l));

const listed = new Map(departures.map(([c, v, text, why]) => [c + '\u0000' + v, { text, why }]));
let failures = 0, departed = 0;
const shown = new Set();
pairs.forEach(([code, v], i) => {
  const mine = ours[i].text;
  let theirs;
  try { theirs = numfmt.format(code, v); } catch (e) { theirs = 'threw ' + e.message; }
  const dep = listed.get(code + '\u0000' + v);
  if (dep) {
    departed++;
    if (mine !== dep.text) { failures++; console.log(`FAIL ${code} with ${v}: ours ${JSON.stringify(mine)}, usual ${JSON.stringify(dep.text)} (${dep.why})`); }
    return;
  }
  const codeDep = codeDepartures.find(([c]) => c === code);
  if (codeDep) {
    departed++;
    const usual = codeDep[2](v);
    if (mine !== usual) { failures++; console.log(`FAIL ${code} with ${v}: ours ${JSON.stringify(mine)}, usual ${JSON.stringify(usual)} (${codeDep[1]})`); }
    return;
  }
  if (fractionCodes.includes(code) && v < 0 && mine === minusZero(theirs) && mine !== theirs) { departed++; return; }
  if (mine !== theirs && closerFraction(code, v, mine, theirs)) { departed++; return; }
  if (mine !== theirs) {
    failures++;
    const key = code;
    if (!shown.has(key) || failures < 60) console.log(`FAIL ${code} with ${v}: ours ${JSON.stringify(mine)}, package ${JSON.stringify(theirs)}`);
    shown.add(key);
  }
});
console.log(`${pairs.length} pairs, ${departed} listed departures of the package, ${failures} failures`);
process.exit(failures ? 1 : 0);
