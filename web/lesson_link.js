// Lesson links: a desktop file carried in a link's fragment, so that nothing
// is sent anywhere. The fragment is "lesson=1." followed by the desktop file
// deflated (the zlib format, by the browser's own CompressionStream) and
// written in base64url.
//
// A link comes from outside and is read within bounds: a fragment longer than
// a desktop of kMaxBytes can give, a character outside base64url, a stream
// that does not inflate whole (zlib's own checksum included), more than
// kMaxBytes inflated, or bytes that do not begin as a desktop file does, and
// the link is refused. The desktop reader then checks the bytes as it checks
// any desktop file.
//
// Used by the page (page.js) and, under node, by the link's own tests.
var Talx1LessonLink = (function () {
  var kPrefix = 'lesson=1.';
  var kMaxBytes = 1 << 20;  // the largest desktop file the program reads
  // Deflate's worst case adds a few bytes in every block (well below 1 %);
  // base64 makes 4 characters of 3 bytes.
  var kMaxText = kPrefix.length + Math.ceil((kMaxBytes * 1.01 + 64) / 3) * 4;
  var kAlphabet = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_';

  function toBase64Url(bytes) {
    var out = '';
    for (var i = 0; i < bytes.length; i += 3) {
      var n = bytes.length - i;
      var v = bytes[i] << 16 | (n > 1 ? bytes[i + 1] << 8 : 0) | (n > 2 ? bytes[i + 2] : 0);
      out += kAlphabet[v >> 18 & 63] + kAlphabet[v >> 12 & 63];
      if (n > 1) out += kAlphabet[v >> 6 & 63];
      if (n > 2) out += kAlphabet[v & 63];
    }
    return out;
  }

  // null for a character outside the alphabet or a length no bytes give.
  function fromBase64Url(text) {
    if (text.length % 4 === 1) return null;
    var out = new Uint8Array(Math.floor(text.length * 3 / 4));
    var at = 0, v = 0, bits = 0;
    for (var i = 0; i < text.length; ++i) {
      var d = kAlphabet.indexOf(text[i]);
      if (d < 0) return null;
      v = (v << 6 | d) & 0xFFFFFF;
      bits += 6;
      if (bits >= 8) {
        bits -= 8;
        out[at++] = v >> bits & 0xFF;
      }
    }
    return out;
  }

  async function pipe(bytes, transform) {
    return new Uint8Array(await new Response(new Blob([bytes]).stream().pipeThrough(transform))
                                   .arrayBuffer());
  }

  // The inflated bytes, or null: damaged, cut short, or longer than max.
  async function inflate(bytes, max) {
    var reader;
    try {
      reader = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate')).getReader();
      var parts = [], total = 0;
      for (;;) {
        var r = await reader.read();
        if (r.done) break;
        total += r.value.length;
        if (total > max) {
          reader.cancel().catch(function () {});
          return null;
        }
        parts.push(r.value);
      }
      var out = new Uint8Array(total), at = 0;
      parts.forEach(function (p) { out.set(p, at); at += p.length; });
      return out;
    } catch (e) {
      return null;
    }
  }

  function looksLikeDesktop(bytes) {
    return bytes.length >= 12 && bytes[0] === 0 && bytes[1] === 255;
  }

  return {
    maxBytes: kMaxBytes,
    // Whether a fragment (without "#") is meant as a lesson link, good or not.
    isLesson: function (fragment) { return fragment.indexOf('lesson=') === 0; },
    // The fragment (without "#") that carries the desktop bytes.
    encode: async function (bytes) {
      return kPrefix + toBase64Url(await pipe(bytes, new CompressionStream('deflate')));
    },
    // The desktop bytes a fragment carries, or null when it is refused.
    decode: async function (fragment) {
      if (typeof fragment !== 'string' || fragment.indexOf(kPrefix) !== 0 ||
          fragment.length > kMaxText)
        return null;
      var packed = fromBase64Url(fragment.slice(kPrefix.length));
      if (!packed || packed.length === 0) return null;
      var bytes = await inflate(packed, kMaxBytes);
      return bytes && looksLikeDesktop(bytes) ? bytes : null;
    },
  };
})();
if (typeof module !== 'undefined' && module.exports) module.exports = Talx1LessonLink;
