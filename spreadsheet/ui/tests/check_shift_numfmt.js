// Independent check of the decimal shift: every format code the shift writes
// is read and rendered by the npm package numfmt, and its number fields show
// the decimal places the shift promised.
//   node check_shift_numfmt.js <path of sheet_program_driver>
'use strict';
const { spawnSync } = require('child_process');
const path = require('path');
const jsDir = path.join(__dirname, '..', '..', 'tests', 'js');
const numfmt = require(require.resolve('numfmt', { paths: [jsDir] }));

const out = spawnSync(process.argv[2], ['decimals'], { encoding: 'utf8' });
if (out.status !== 0) { console.error(out.stderr); process.exit(1); }
const results = JSON.parse(out.stdout);
let failures = 0;
// The decimal places of the first section's number field as shown.
function places(text) {
  const m = /[0-9]\.([0-9]+)/.exec(text);
  return m ? m[1].length : 0;
}
function decimalsOf(code) {
  if (code === 'General') return null;
  const section = code.split(';')[0].replace(/"[^"]*"/g, '').replace(/\[[^\]]*\]/g, '');
  const m = /\.([0#]+)/.exec(section);
  return m ? m[1].length : 0;
}
for (const r of results) {
  let text;
  try {
    text = numfmt.format(r.to, 1234.5678);
  } catch (e) {
    console.log(`FAIL: ${JSON.stringify(r.to)} (from ${JSON.stringify(r.from)}) is not a format: ${e.message}`);
    failures++;
    continue;
  }
  const want = decimalsOf(r.to);
  if (want !== null && !/E/i.test(r.to) && places(text) !== want) {
    console.log(`FAIL: ${JSON.stringify(r.to)} shows ${JSON.stringify(text)}, not ${want} places`);
    failures++;
  }
}
console.log(`${results.length} shifted codes rendered, ${failures} failures`);
process.exit(failures ? 1 : 0);
