#!/usr/bin/env node
// Independent check of the posted G-code: every mill fixture is posted by
// ncpost-run for several mill machines (absolute and incremental; arcs as
// I J, as R, and as chords), then read back by an outside G-code interpreter
// (the npm package gcode-toolpath). The moves it reports must end on the
// tool-path records within the output's rounding, arcs must turn the right
// way about the records' centres, chords must stay on their arcs within the
// arc tolerance, and rapid and feed moves must keep their classes.
//
// Forms the interpreter cannot read are handed to it in a form it can: a
// canned drill cycle block (G81, G83) becomes a rapid to the hole's bottom
// (see prepare); the R planes, Q and the cycles themselves are checked by
// rs274 (ncpost/tests/rs274) and the C++ tables. Point-less number formats and the Bendix mill's
// "$" and D words are not posted here for the same reason.
//
//   node check_gcode.js NCPOST_RUN NCPOST_FIXTURES
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const childProcess = require('child_process');

function die(message) {
  process.stderr.write(`gcode check: ${message}\n`);
  process.exit(1);
}

let Toolpath;
try {
  Toolpath = require('gcode-toolpath');
} catch (error) {
  die('the npm package gcode-toolpath is not installed in ' + __dirname +
      ' (run scripts/setup, which runs npm ci there): ' + error.message);
}

if (process.argv.length !== 4) die('usage: node check_gcode.js NCPOST_RUN NCPOST_FIXTURES');
const ncpostRun = process.argv[2];
const dumpFixtures = process.argv[3];

// Output rounding of the default machines: 4 decimals.
const ROUND = 0.00005;
const EPS = 2e-6;
const POS_TOL = ROUND + EPS;
// Centres from I and J: the start position and the offsets are each rounded.
const CENTRE_TOL_IJ = 2 * Math.SQRT2 * ROUND + EPS;

// Centres from R: the control puts the centre on the bisector of the chord
// between the rounded start and end, at the rounded radius. With e the
// rounding of a point (ROUND on each axis), c the chord and h the centre's
// distance from the chord, the centre moves by at most
//   e (the chord's middle) + 2 e h / c (the bisector turning)
//   + (R ROUND + c e / 2) / h (the distance along it)
// so arcs with short chords (small or nearly full arcs) and arcs near half
// a turn carry their centre less precisely than the numbers' last place.
function rCentreTolerance(radius, start, end) {
  const e = Math.SQRT2 * ROUND;
  const c = Math.max(dist2(start, end), 1e-9);
  const h = Math.max(Math.sqrt(Math.max(radius * radius - c * c / 4, 0)), 1e-9);
  return e + 2 * e * h / c + (radius * ROUND + c * e / 2) / h + EPS;
}
const ARC_TOLERANCE = 0.001;

const MACHINES = [
  {name: 'Mill R abs', keys: {}},
  {name: 'Mill R inc', keys: {ABSINC: ' 2'}},
  {name: 'Mill IJ abs', keys: {ARCTYPE: ' 1'}},
  {name: 'Mill IJ inc', keys: {ARCTYPE: ' 1', ABSINC: ' 2'}},
  {name: 'Mill chords abs', keys: {ARCTYPE: ' 6'}},
  {name: 'Mill chords inc', keys: {ARCTYPE: ' 6', ABSINC: ' 2'}},
  {name: 'Mill plain redundant', keys: {SEQOUT: ' 0', REDUN: ' 1'}},
];

function writeLibrary(file) {
  let text = '[Machine Names]\r\nNumber= ' + MACHINES.length + '\r\n';
  MACHINES.forEach((m, i) => { text += `Machine${i + 1}=${m.name}\r\n`; });
  for (const m of MACHINES) {
    text += `[${m.name}]\r\nMTYPE= 1\r\n`;
    for (const [key, value] of Object.entries(m.keys)) text += `${key}=${value}\r\n`;
  }
  fs.writeFileSync(file, text);
}

// The tool-path records, read by the file's reading rule.
function readRecords(text) {
  const tokens = text.split(/[\s,]+/).filter((t) => t.length > 0);
  const records = [];
  let i = 0;
  let carried = {r: 0, q: 0, cx: 0, cy: 0};
  const next = () => {
    if (i >= tokens.length) throw new Error('fixture ends inside a record');
    const v = Number(tokens[i++]);
    if (!Number.isFinite(v)) throw new Error('bad number in fixture');
    return v;
  };
  while (i < tokens.length) {
    const code = next();
    if (code === -999) break;
    const rec = {code, x: next(), y: next(), z: next(), f: next(), ...carried};
    if (code > 80 && code < 90) { rec.r = next(); rec.q = next(); }
    if (code === 2 || code === 3) { rec.cx = next(); rec.cy = next(); }
    carried = {r: rec.r, q: rec.q, cx: rec.cx, cy: rec.cy};
    records.push(rec);
  }
  return records;
}

// Canned cycles become rapids to the hole for the interpreter. In absolute
// mode that is a rapid to the block's X, Y and Z (the hole position and
// bottom, which the records hold). In incremental mode the cycle's Z counts
// from its R plane, R from the level where the series started, and G99
// brings the tool back to the R plane after each hole: each hole becomes a
// rapid down to its bottom and a rapid back up to the R plane, as
// increments from where the interpreter's tool stands.
function prepare(gcode) {
  const lines = gcode.split('\r\n').filter((l) => l.length > 0);
  let incremental = false;
  let inCycle = false;
  let rWord = 0;
  let zWord = 0;
  let fromLevel = 0;  // incremental: the tool's height above the series' level
  const out = [];
  for (const line of lines) {
    const words = line.match(/[A-Z][-+]?[0-9.]*/g) || [];
    if (words.includes('G91')) incremental = true;
    if (words.includes('G90')) incremental = false;
    const cycleWord = words.some((w) => /^G8[1-9]$/.test(w));
    if (words.some((w) => /^G0?[0-3]$/.test(w) || w === 'G80')) inCycle = false;
    if (cycleWord && !inCycle) fromLevel = 0;
    if (cycleWord) inCycle = true;
    if (!inCycle) {
      out.push(line);
      continue;
    }
    if (!incremental) {
      out.push(words.filter((w) => w[0] !== 'R' && w[0] !== 'Q')
          .map((w) => (/^G8[1-9]$/.test(w) ? 'G00' : w)).join(''));
      continue;
    }
    const xy = words.filter((w) => w[0] === 'X' || w[0] === 'Y').join('');
    for (const w of words) {
      if (w[0] === 'R') rWord = Number(w.slice(1));
      if (w[0] === 'Z') zWord = Number(w.slice(1));
    }
    out.push(`G00${xy}Z${(rWord + zWord - fromLevel).toFixed(6)}`);
    out.push(`G00Z${(-zWord).toFixed(6)}`);
    fromLevel = rWord;
  }
  return out;
}

function interpret(lines) {
  const moves = [];
  const toolpath = new Toolpath({
    addLine: (modal, v1, v2) => moves.push({kind: 'line', motion: modal.motion, v1, v2}),
    addArcCurve: (modal, v1, v2, v0) => moves.push({kind: 'arc', motion: modal.motion, v1, v2, v0}),
  });
  toolpath.loadFromStringSync(lines.join('\n'));
  return moves;
}

const dist2 = (a, b) => Math.hypot(a.x - b.x, a.y - b.y);
const dist3 = (a, b) => Math.hypot(a.x - b.x, a.y - b.y, a.z - b.z);
const near = (a, b, tol) => Math.abs(a.x - b.x) <= tol && Math.abs(a.y - b.y) <= tol &&
    Math.abs(a.z - b.z) <= tol;
const fmt = (p) => `(${p.x}, ${p.y}, ${p.z})`;
const f32 = (v) => Math.fround(v);

let maxIJCentreError = 0;
let maxRCentreError = 0;

// Compares the interpreter's moves with the records; returns the faults.
function compare(records, moves, chords, machineIJ) {
  const faults = [];
  let m = 0;
  let position = null;  // where the interpreter's tool is
  let prev = {x: 0, y: 0, z: 0};  // the previous record's position
  records.forEach((rec, index) => {
    const where = `record ${index + 1} (code ${rec.code})`;
    if (rec.code < 0) return;  // skipped records
    const target = {x: f32(rec.x), y: f32(rec.y), z: f32(rec.z)};
    if (rec.code === 80) { prev = target; return; }
    const arc = rec.code === 2 || rec.code === 3;
    const cycle = rec.code > 80 && rec.code < 90;
    const centre = {x: f32(rec.cx), y: f32(rec.cy)};
    const radius = dist2(target, centre);
    const wantMotion = arc && !chords ? (rec.code === 2 ? 'G2' : 'G3') : (rec.code === 0 ? 'G0' : 'G1');
    const startOfArc = position;
    let consumed = 0;
    for (;;) {
      const move = moves[m];
      if (move && near(move.v2, target, POS_TOL) && (!arc || chords || move.kind === 'arc')) {
        consumed++;
        m++;
        if (!cycle && move.motion !== wantMotion) {
          faults.push(`${where}: the move is ${move.motion}, the record wants ${wantMotion}`);
        }
        if (arc && !chords) {
          const err = dist2(move.v0, centre);
          const rWord = !machineIJ;
          const tol = rWord ? rCentreTolerance(radius, move.v1, move.v2) : CENTRE_TOL_IJ;
          if (rWord) maxRCentreError = Math.max(maxRCentreError, err);
          else maxIJCentreError = Math.max(maxIJCentreError, err);
          if (err > tol) {
            faults.push(`${where}: arc centre ${fmt(move.v0)}, the record's (${centre.x}, ${centre.y})`);
          }
        }
        if (arc && chords) checkChord(move, rec, centre, radius, startOfArc, faults, where);
        position = move.v2;
        // A hole may be followed by the rapid back up over it (incremental).
        const up = moves[m];
        if (cycle && up && up.motion === 'G0' && near({...up.v2, z: 0}, {...target, z: 0}, POS_TOL)) {
          position = up.v2;
          m++;
        }
        break;
      }
      if (!arc && position && near(position, target, POS_TOL) && consumed === 0) {
        break;  // unchanged within the output's threshold: no block
      }
      if (!move) {
        faults.push(`${where}: no move reaches ${fmt(target)}; the tool is at ${position && fmt(position)}`);
        break;
      }
      // A move that ends elsewhere: a chord on the way along the arc, or a
      // move below the writing threshold that caught up.
      if (arc && chords && move.kind === 'line') {
        checkChord(move, rec, centre, radius, startOfArc, faults, where);
      } else if (!(position && dist3(move.v2, position) < 0.001)) {
        faults.push(`${where}: unexpected move to ${fmt(move.v2)} before ${fmt(target)}`);
        m++;
        position = move.v2;
        break;
      }
      consumed++;
      m++;
      position = move.v2;
    }
    if (arc && chords && consumed < 2 && radius > ARC_TOLERANCE / 2 && sweepOf(prev, target, centre, rec.code) > 0.2) {
      faults.push(`${where}: an arc of radius ${radius} became ${consumed} move(s)`);
    }
    prev = target;
  });
  if (m < moves.length) faults.push(`${moves.length - m} move(s) after the last record`);
  return faults;
}

function sweepOf(p0, p1, c, code) {
  let a0 = Math.atan2(p0.y - c.y, p0.x - c.x);
  let a1 = Math.atan2(p1.y - c.y, p1.x - c.x);
  let s = code === 3 ? a1 - a0 : a0 - a1;
  while (s <= 1e-9) s += 2 * Math.PI;
  return s;
}

// A chord of an arc cut into straight moves: it ends on the circle, turns
// the arc's way about the centre, and its middle stays within the tolerance.
function checkChord(move, rec, centre, radius, start, faults, where) {
  const r = dist2(move.v2, centre);
  if (Math.abs(r - radius) > 2 * ROUND + EPS) {
    faults.push(`${where}: chord end ${fmt(move.v2)} is ${r} from the centre, the arc's radius is ${radius}`);
  }
  const mid = {x: (move.v1.x + move.v2.x) / 2, y: (move.v1.y + move.v2.y) / 2};
  if (radius - dist2(mid, centre) > ARC_TOLERANCE + 2 * ROUND + EPS) {
    faults.push(`${where}: a chord strays ${radius - dist2(mid, centre)} from the arc`);
  }
  const cross = (move.v1.x - centre.x) * (move.v2.y - centre.y) - (move.v1.y - centre.y) * (move.v2.x - centre.x);
  if (dist2(move.v1, move.v2) > 1e-6 && (rec.code === 3 ? cross < 0 : cross > 0)) {
    faults.push(`${where}: a chord turns against the arc`);
  }
  if (move.motion !== 'G1') faults.push(`${where}: a chord moves with ${move.motion}`);
  if (start) {
    const lo = Math.min(start.z, f32(rec.z)) - POS_TOL;
    const hi = Math.max(start.z, f32(rec.z)) + POS_TOL;
    if (move.v2.z < lo || move.v2.z > hi) faults.push(`${where}: a chord leaves the arc's Z range`);
  }
}

function main() {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'ncpost-gcode-check-'));
  try {
    const library = path.join(work, 'WPOSTS.INI');
    writeLibrary(library);
    const names = childProcess.execFileSync(dumpFixtures, [work], {encoding: 'utf8'})
        .split('\n').filter((n) => n.length > 0);
    if (names.length === 0) die('no fixtures');
    let posts = 0;
    let moves = 0;
    const failures = [];
    for (const name of names) {
      const file = path.join(work, name + '.dat');
      const records = readRecords(fs.readFileSync(file, 'latin1'));
      for (const machine of MACHINES) {
        const result = childProcess.spawnSync(ncpostRun, ['--tolerance', String(ARC_TOLERANCE), library, machine.name, file],
                                              {encoding: 'latin1'});
        if (result.status !== 0) {
          failures.push(`${name} / ${machine.name}: ncpost-run exit ${result.status}: ${result.stderr}`);
          continue;
        }
        const lines = prepare(result.stdout);
        const found = interpret(lines);
        const chords = machine.keys.ARCTYPE === ' 6';
        const faults = compare(records, found, chords, machine.keys.ARCTYPE === ' 1');
        posts++;
        moves += found.length;
        for (const fault of faults) failures.push(`${name} / ${machine.name}: ${fault}`);
        if (faults.length > 0) failures.push('  posted:\n    ' + lines.join('\n    '));
      }
    }
    console.log(`gcode check: ${names.length} mill fixtures x ${MACHINES.length} machines, ` +
                `${posts} posts, ${moves} moves read by gcode-toolpath`);
    console.log('gcode check: largest distance of an arc centre from its record: ' +
                `${maxIJCentreError.toExponential(2)} from I and J, ${maxRCentreError.toExponential(2)} from R`);
    if (failures.length > 0) {
      console.log(failures.join('\n'));
      die(`${failures.length} disagreement(s)`);
    }
    console.log('gcode check: the interpreter agrees with every record');
  } finally {
    fs.rmSync(work, {recursive: true, force: true});
  }
}

main();
