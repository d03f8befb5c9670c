"""An exported APNG as headless Chromium shows it beside Pillow's reading: the image's size and its
first frame drawn to a canvas and read back, pixel for pixel, and the frame count WebCodecs'
ImageDecoder finds. Arguments: the flipstrip program, the sample strip."""
import base64
import json
import os
import subprocess
import sys
import tempfile

from PIL import Image

PAGE = """<html><body><script>
const data = "%s";
const report = {};
const done = () => {
  if (!("rgba" in report) || !("frames" in report)) return;
  const out = document.createElement("pre");
  out.id = "out";
  out.textContent = JSON.stringify(report);
  document.body.appendChild(out);
};
const image = new Image();
image.onload = () => {
  const canvas = document.createElement("canvas");
  canvas.width = image.naturalWidth;
  canvas.height = image.naturalHeight;
  const context = canvas.getContext("2d");
  context.drawImage(image, 0, 0);
  let text = "";
  for (const byte of context.getImageData(0, 0, canvas.width, canvas.height).data) text += String.fromCharCode(byte);
  Object.assign(report, {width: canvas.width, height: canvas.height, rgba: btoa(text)});
  done();
};
image.onerror = () => { report.rgba = ""; done(); };
image.src = "data:image/png;base64," + data;
const decoder = new ImageDecoder({data: Uint8Array.from(atob(data), c => c.charCodeAt(0)), type: "image/png"});
decoder.tracks.ready.then(() => { report.frames = decoder.tracks.selectedTrack.frameCount; done(); },
                          () => { report.frames = 0; done(); });
</script></body></html>"""


def chromium_view(path, work):
    page = os.path.join(work, "page.html")
    with open(path, "rb") as file, open(page, "w") as out:
        out.write(PAGE % base64.b64encode(file.read()).decode())
    command = ["chromium", "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
               "--disable-component-update", "--disable-sync", "--user-data-dir=" + os.path.join(work, "profile"),
               "--virtual-time-budget=30000", "--dump-dom", "file://" + page]
    if os.geteuid() == 0:
        command.append("--no-sandbox")
    dom = subprocess.run(command, capture_output=True, text=True, timeout=180).stdout
    if '<pre id="out">' not in dom:
        return None
    start = dom.index('<pre id="out">') + len('<pre id="out">')
    return json.loads(dom[start:dom.index("</pre>", start)])


def main():
    program, sample = sys.argv[1], sys.argv[2]
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        for name, options in [("opaque.png", ["--zoom", "2", "--pause", "40", "--backdrop", "magenta"]),
                              ("checker.apng", ["--delay", "2", "--backdrop", "checker"])]:
            path = os.path.join(work, name)
            subprocess.run([program, "--export", path, *options, sample], check=True)
            seen = chromium_view(path, work)
            with Image.open(path) as image:
                size, frames, first = image.size, image.n_frames, image.convert("RGBA").tobytes()
            if seen is None:
                print(f"{name}: Chromium showed nothing")
                failures += 1
            elif (seen["width"], seen["height"]) != size or seen["frames"] != frames:
                print(f"{name}: Chromium {seen['width']}x{seen['height']}, {seen['frames']} frames; "
                      f"Pillow {size}, {frames} frames")
                failures += 1
            elif base64.b64decode(seen["rgba"]) != first:
                print(f"{name}: the first frame differs between Chromium and Pillow")
                failures += 1
            else:
                print(f"{name}: {size[0]}x{size[1]}, {frames} frames, the first alike in Chromium and Pillow")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
