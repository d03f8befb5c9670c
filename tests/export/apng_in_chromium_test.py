"""An exported APNG as headless Chromium decodes it (WebCodecs' ImageDecoder, every frame drawn to a
canvas and read back) beside Pillow's reading: the same size, frames, pixels and durations.
Arguments: the flipstrip program, the sample strip."""
import base64
import json
import os
import subprocess
import sys
import tempfile

from PIL import Image

PAGE = """<html><body><pre id="out">pending</pre><script>
(async () => {
  const frames = [];
  try {
    const bytes = Uint8Array.from(atob("%s"), c => c.charCodeAt(0));
    const decoder = new ImageDecoder({data: bytes, type: "image/png"});
    await decoder.tracks.ready;
    for (let i = 0; i < decoder.tracks.selectedTrack.frameCount; ++i) {
      const {image} = await decoder.decode({frameIndex: i});
      const canvas = new OffscreenCanvas(image.displayWidth, image.displayHeight);
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
      let text = "";
      for (const byte of pixels) text += String.fromCharCode(byte);
      frames.push({width: canvas.width, height: canvas.height, us: image.duration, rgba: btoa(text)});
      image.close();
    }
  } catch (error) { frames.push({error: String(error)}); }
  document.getElementById("out").textContent = JSON.stringify(frames);
})();
</script></body></html>"""


def chromium_frames(path, work):
    page = os.path.join(work, "page.html")
    with open(path, "rb") as file, open(page, "w") as out:
        out.write(PAGE % base64.b64encode(file.read()).decode())
    command = ["chromium", "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
               "--disable-component-update", "--disable-sync", "--user-data-dir=" + os.path.join(work, "profile"),
               "--virtual-time-budget=10000", "--dump-dom", "file://" + page]
    if os.geteuid() == 0:
        command.append("--no-sandbox")
    dom = subprocess.run(command, capture_output=True, text=True, timeout=120).stdout
    start = dom.index('<pre id="out">') + len('<pre id="out">')
    return json.loads(dom[start:dom.index("</pre>", start)])


def pillow_frames(path):
    frames = []
    with Image.open(path) as image:
        for index in range(image.n_frames):
            image.seek(index)
            frames.append((image.size, round(image.info["duration"] * 1000), image.convert("RGBA").tobytes()))
    return frames


def main():
    program, sample = sys.argv[1], sys.argv[2]
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        for name, options in [("opaque.png", ["--zoom", "2", "--pause", "40", "--backdrop", "magenta"]),
                              ("checker.apng", ["--delay", "2", "--backdrop", "checker"])]:
            path = os.path.join(work, name)
            subprocess.run([program, "--export", path, *options, sample], check=True)
            seen, read = chromium_frames(path, work), pillow_frames(path)
            if len(seen) != len(read) or any("error" in frame for frame in seen):
                print(f"{name}: Chromium {seen[:1]} and {len(seen)} frames, Pillow {len(read)}")
                failures += 1
                continue
            for index, (frame, (size, us, rgba)) in enumerate(zip(seen, read)):
                if (frame["width"], frame["height"]) != size or frame["us"] != us or base64.b64decode(frame["rgba"]) != rgba:
                    print(f"{name}, frame {index}: Chromium {frame['width']}x{frame['height']} {frame['us']} us, "
                          f"Pillow {size} {us} us, pixels {'alike' if base64.b64decode(frame['rgba']) == rgba else 'differ'}")
                    failures += 1
                    break
            print(f"{name}: {len(seen)} frames alike in Chromium and Pillow")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
