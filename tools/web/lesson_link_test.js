// The lesson link's codec (web/lesson_link.js) under node: links of desktops
// round-trip byte for byte, and damaged links (cut short, a character
// changed, a character outside the alphabet, too long, or a desktop that
// inflates beyond the largest one the program reads) are refused, never
// thrown at the page. Random damage from a fixed seed; prints
// "N passed, N failed" and exits 1 on a failure.
// usage: node tools/web/lesson_link_test.js
'use strict';
const path = require('path');
const link = require(path.join(__dirname, '..', '..', 'web', 'lesson_link.js'));

let passed = 0, failed = 0;
function check(ok, what) {
  console.log((ok ? 'pass  ' : 'FAIL  ') + what);
  if (ok) ++passed; else ++failed;
}

let seed = 24;
function random(n) {  // a small LCG: the same damage on every run
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return (seed >> 16) % n;
}

function desktop(size) {  // a header and record-like bytes
  const b = new Uint8Array(size);
  b[1] = 255;
  for (let i = 12; i < size; ++i) b[i] = i % 7 === 0 ? random(256) : i % 11;
  return b;
}

function same(a, b) {
  return !!a && !!b && a.length === b.length && a.every((v, i) => v === b[i]);
}

async function deflated(bytes) {
  const s = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate'));
  return new Uint8Array(await new Response(s).arrayBuffer());
}

async function main() {
  // Round trips: an empty desktop, a small one, one of random bytes (stored
  // blocks), the largest one read.
  const noise = desktop(70000);
  for (let i = 12; i < noise.length; ++i) noise[i] = random(256);
  const cases = [desktop(12), desktop(3000), noise, desktop(link.maxBytes)];
  for (const bytes of cases) {
    const fragment = await link.encode(bytes);
    check(link.isLesson(fragment) && same(await link.decode(fragment), bytes),
          `a desktop of ${bytes.length} bytes round-trips (${fragment.length} characters)`);
  }

  // Damage: each outcome is the original bytes or a refusal.
  const bytes = desktop(3000);
  const good = await link.encode(bytes);
  let refused = 0, kept = 0, wrong = 0;
  async function damaged(fragment) {
    let got;
    try {
      got = await link.decode(fragment);
    } catch (e) {
      ++wrong;
      return;
    }
    if (got === null) ++refused;
    else if (same(got, bytes)) ++kept;
    else ++wrong;
  }
  for (let n = 0; n < good.length; n += 1 + random(5)) await damaged(good.slice(0, n));
  const alphabet = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_';
  for (let i = 0; i < 400; ++i) {
    const at = 9 + random(good.length - 9);
    await damaged(good.slice(0, at) + alphabet[random(64)] + good.slice(at + 1));
  }
  for (const c of ['+', '/', '=', ' ', '%', 'я']) await damaged(good.slice(0, 40) + c + good.slice(41));
  check(wrong === 0 && refused > 0,
        `damaged links are refused or give the desktop unchanged (${refused} refused, ${kept} unchanged)`);

  const refusals = [
    ['lesson=2.' + good.slice(9), 'another form'],
    ['lesson=1.', 'no bytes'],
    ['lesson=1.' + 'A'.repeat(2 * link.maxBytes), 'longer than any desktop gives'],
    ['lesson=1.' + Buffer.from(await deflated(new Uint8Array(link.maxBytes + 1).fill(0, 2).fill(255, 1, 2)))
                     .toString('base64url'), 'one byte more than the largest desktop'],
    ['lesson=1.' + Buffer.from(await deflated(new Uint8Array(64 << 20))).toString('base64url'),
     'a small link that inflates to 64 MB'],
    ['lesson=1.' + Buffer.from(await deflated(new Uint8Array([1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12])))
                     .toString('base64url'), 'bytes that are no desktop'],
  ];
  for (const [fragment, what] of refusals) check((await link.decode(fragment)) === null, 'refused: ' + what);

  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}
main();
