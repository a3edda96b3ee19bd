#!/usr/bin/python3
"""Draws the label editor's tool and component pictures into Images/.

Simple pictures of our own: a coloured tag with a short caption for each
label component, a small drawing for each drawing tool and file command.
Run from the repository root (needs python3-pil):
/usr/bin/python3 scripts/make_editor_images.py
Existing files are kept unless --force is given.
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

OUT = 'Images'
SIZE = 32
FONT_DIR = '/usr/share/fonts/truetype/dejavu/'
force = '--force' in sys.argv


def font(size, bold=True, italic=False):
    name = 'DejaVuSans'
    if bold and italic:
        name += '-BoldOblique'
    elif bold:
        name += '-Bold'
    elif italic:
        name += '-Oblique'
    return ImageFont.truetype(FONT_DIR + name + '.ttf', size)


def save(img, name):
    path = os.path.join(OUT, name)
    if os.path.exists(path) and not force:
        return
    if name.lower().endswith('.bmp'):
        img.convert('RGB').save(path, 'BMP')
    else:
        img.save(path, 'PNG')


def canvas(bg=(255, 255, 255, 0)):
    img = Image.new('RGBA', (SIZE, SIZE), bg)
    return img, ImageDraw.Draw(img)


def centered_text(d, text, box, fill, f):
    l, t, r, b = d.textbbox((0, 0), text, font=f)
    w, h = r - l, b - t
    x = box[0] + (box[2] - box[0] - w) / 2 - l
    y = box[1] + (box[3] - box[1] - h) / 2 - t
    d.text((x, y), text, fill=fill, font=f)


def tag(caption, colour):
    """A component: a label tag in a colour with a short caption."""
    img, d = canvas((255, 255, 255, 255))
    d.rounded_rectangle((1, 3, 30, 28), radius=5, fill=colour, outline=(40, 40, 40))
    size = 14 if len(caption) <= 2 else (11 if len(caption) <= 3 else 8)
    centered_text(d, caption, (1, 3, 30, 28), (255, 255, 255), font(size))
    return img


BLUE, GREEN, ORANGE, RED, PURPLE, TEAL, GREY, BROWN = (
    (33, 102, 172), (46, 139, 87), (230, 126, 34), (192, 57, 43),
    (125, 60, 152), (22, 160, 133), (99, 110, 114), (141, 85, 36))

components = {
    'comp1.bmp': None,  # barcode, drawn below
    'comp2.bmp': ('Nm', BLUE), 'comp3.bmp': ('U/P', GREEN), 'comp4.bmp': ('kg', TEAL),
    'comp5.bmp': ('$', GREEN), 'comp6.bmp': ('VD', ORANGE), 'comp7.bmp': ('PD', ORANGE),
    'comp8.bmp': ('M1', PURPLE), 'comp9.bmp': ('M2', PURPLE), 'comp10.bmp': ('LF', BROWN),
    'comp11.bmp': ('Hd', GREY), 'comp12.bmp': ('Bt', GREY), 'comp13.bmp': ('%', RED),
    'comp14.bmp': ('U%', RED), 'comp15.bmp': ('#', BLUE), 'comp16.bmp': ('T', TEAL),
    'comp22.bmp': ('Pg', GREY), 'comp23.bmp': ('BIN', BROWN), 'Comp29.bmp': ('GST', RED),
    'ValidTime1.bmp': ('VT', ORANGE), 'package_time.bmp': ('PT', ORANGE),
    'ClerkNo.bmp': ('CK', BLUE), 'ProductionDate.bmp': ('MFG', ORANGE),
    'SalesNum.bmp': ('SN', BLUE), 'SalesDate.bmp': ('SD', ORANGE),
    'Gross_weight.bmp': ('GW', TEAL), 'Nutrition_info.bmp': ('Nut', GREEN),
    'Ice_Content.bmp': ('Ice', TEAL), 'PluName2.bmp': ('N2', BLUE),
    '500g.bmp': ('/5g', GREEN), 'SuperName.png': ('Sup', PURPLE),
    'SuperAddress.png': ('Bat', PURPLE), 'SuperTel.png': ('PID', PURPLE),
    'CDName.png': ('Plc', PURPLE), 'PL.png': ('Spc', BROWN), 'CCFS.png': ('Sto', BROWN),
    'qrcodedata.png': ('WJY', BROWN), 'HeatAndEat.png': ('Org', BROWN),
    'Reserve1.png': ('R1', GREY), 'Reserve2.png': ('R2', GREY), 'pcsAmount.png': ('Pcs', TEAL),
    'packageWeight.png': ('PW', TEAL), 'positiveerror.png': ('+T', RED),
    'negativeerror.png': ('-T', RED),
    # The tax names that IsShowVAT puts on four component buttons.
    'Tax.bmp': ('TAX', RED), 'taxrate.bmp': ('T%', RED),
    'pre-taxUP.bmp': ('U-T', GREEN), 'Pre-Tax_TP.bmp': ('$-T', GREEN),
}
for name, spec in components.items():
    if spec:
        save(tag(*spec), name)

# Barcode component.
img, d = canvas((255, 255, 255, 255))
x = 4
for i, w in enumerate([1, 2, 1, 1, 3, 1, 2, 1, 1, 2, 1, 3, 1]):
    if i % 2 == 0:
        d.rectangle((x, 5, x + w - 1, 26), fill=(0, 0, 0))
    x += w
save(img, 'comp1.bmp')

# QR code pictures.
def qr():
    img, d = canvas((255, 255, 255, 255))
    for (cx, cy) in ((3, 3), (19, 3), (3, 19)):
        d.rectangle((cx, cy, cx + 9, cy + 9), outline=(0, 0, 0), width=2)
        d.rectangle((cx + 3, cy + 3, cx + 6, cy + 6), fill=(0, 0, 0))
    cells = [(16, 16), (20, 18), (24, 22), (18, 24), (26, 26), (22, 14), (14, 20), (16, 26)]
    for (cx, cy) in cells:
        d.rectangle((cx, cy, cx + 2, cy + 2), fill=(0, 0, 0))
    return img
save(qr(), 'qrcodebmp.bmp')

INK = (30, 30, 30)


def tool(draw):
    img, d = canvas()
    draw(d)
    return img

save(tool(lambda d: d.line((5, 27, 27, 5), fill=INK, width=2)), 'line.png')
save(tool(lambda d: d.rectangle((5, 8, 27, 24), outline=INK, width=2)), 'rectangle.png')
save(tool(lambda d: d.rectangle((5, 8, 27, 24), fill=INK)), 'rectangleFill.png')
save(tool(lambda d: d.rounded_rectangle((5, 8, 27, 24), radius=5, outline=INK, width=2)), 'roundedReactangle.png')
save(tool(lambda d: d.rounded_rectangle((5, 8, 27, 24), radius=5, fill=INK)), 'roundedReactangleFill.png')
save(tool(lambda d: d.ellipse((4, 8, 28, 24), outline=INK, width=2)), 'ellipse.png')
save(tool(lambda d: d.ellipse((4, 8, 28, 24), fill=INK)), 'ellipseFill.png')
save(tool(lambda d: (d.polygon([(8, 4), (8, 26), (13, 21), (17, 29), (20, 27), (16, 20), (23, 20)],
                               fill=(255, 255, 255), outline=INK))), 'Select.png')
save(tool(lambda d: [d.rectangle((4 + i, 6, 5 + i, 6), fill=INK) for i in range(0, 24, 4)]
     + [d.rectangle((4 + i, 26, 5 + i, 26), fill=INK) for i in range(0, 24, 4)]
     + [d.rectangle((4, 6 + i, 4, 7 + i), fill=INK) for i in range(0, 20, 4)]
     + [d.rectangle((27, 6 + i, 27, 7 + i), fill=INK) for i in range(0, 20, 4)]), 'SelectBlock.png')
save(tool(lambda d: (d.line((6, 26, 24, 8), fill=INK, width=4), d.polygon([(4, 28), (6, 22), (10, 26)], fill=INK),
                     d.line((22, 6, 27, 11), fill=(192, 57, 43), width=4))), 'pen1.png')
save(tool(lambda d: (d.polygon([(4, 20), (16, 8), (28, 18), (18, 28), (10, 28)], fill=(240, 160, 170), outline=INK),
                     d.line((10, 14, 22, 24), fill=INK))), 'eraser.png')
save(tool(lambda d: (d.line((7, 7, 25, 25), fill=(192, 57, 43), width=4),
                     d.line((25, 7, 7, 25), fill=(192, 57, 43), width=4))), 'remove.png')
save(tool(lambda d: (d.polygon([(6, 14), (16, 4), (26, 14), (16, 24)], fill=(255, 255, 255), outline=INK),
                     d.rectangle((4, 26, 28, 30), fill=(33, 102, 172)))), 'backgroundColor.png')
img, d = canvas()
centered_text(d, 'A', (0, 0, 32, 32), INK, font(24, bold=False))
save(img, '55.bmp')
img, d = canvas()
centered_text(d, 'B', (0, 0, 32, 32), INK, font(22, bold=True))
save(img, 'textbold.png')
img, d = canvas()
centered_text(d, 'I', (0, 0, 32, 32), INK, font(22, bold=False, italic=True))
save(img, 'textitalic.png')
img, d = canvas()
centered_text(d, 'U', (0, 0, 32, 28), INK, font(20, bold=False))
d.line((8, 28, 24, 28), fill=INK, width=2)
save(img, 'textunder.png')
img, d = canvas()
centered_text(d, 'F', (0, 0, 32, 32), (33, 102, 172), font(22))
save(img, 'field.png')


def page(extra=None):
    img, d = canvas()
    d.polygon([(7, 3), (20, 3), (26, 9), (26, 29), (7, 29)], fill=(255, 255, 255), outline=INK)
    d.line((20, 3, 20, 9, 26, 9), fill=INK)
    if extra:
        extra(d)
    return img

save(page(lambda d: (d.line((11, 15, 22, 15), fill=(33, 102, 172), width=2),
                     d.line((16, 10, 16, 20), fill=(33, 102, 172), width=2))), 'new.png')
img, d = canvas()
d.polygon([(3, 9), (12, 9), (14, 12), (28, 12), (28, 27), (3, 27)], fill=(240, 196, 80), outline=INK)
d.polygon([(6, 16), (31, 16), (28, 27), (3, 27)], fill=(250, 216, 110), outline=INK)
save(img, 'open.png')


def disk(d, x, y, s=1.0):
    d.rectangle((x, y, x + 22 * s, y + 22 * s), fill=(33, 102, 172), outline=INK)
    d.rectangle((x + 5 * s, y + 2 * s, x + 17 * s, y + 9 * s), fill=(255, 255, 255))
    d.rectangle((x + 5 * s, y + 14 * s, x + 17 * s, y + 22 * s), fill=(220, 220, 220))

img, d = canvas()
disk(d, 5, 5)
save(img, 'save.png')
img, d = canvas()
disk(d, 2, 2, 0.8)
disk(d, 11, 11, 0.8)
save(img, 'saveAll.png')


def arrow(d, left, colour):
    if left:
        d.arc((8, 8, 28, 28), 180, 90, fill=colour, width=3)
        d.polygon([(2, 18), (8, 11), (14, 18)], fill=colour)
    else:
        d.arc((4, 8, 24, 28), 90, 0, fill=colour, width=3)
        d.polygon([(18, 18), (24, 11), (30, 18)], fill=colour)

img, d = canvas()
arrow(d, True, (33, 102, 172))
save(img, 'undo.png')
img, d = canvas()
arrow(d, False, (33, 102, 172))
save(img, 'redo.png')
img, d = canvas()
d.rectangle((4, 4, 19, 22), fill=(255, 255, 255), outline=INK)
d.rectangle((12, 10, 27, 28), fill=(255, 255, 255), outline=INK)
save(img, 'copy.png')
img, d = canvas()
d.line((10, 4, 20, 20), fill=INK, width=2)
d.line((22, 4, 12, 20), fill=INK, width=2)
d.ellipse((5, 19, 13, 27), outline=INK, width=2)
d.ellipse((19, 19, 27, 27), outline=INK, width=2)
save(img, 'cut.png')
img, d = canvas()
d.rectangle((5, 6, 23, 28), fill=(200, 150, 90), outline=INK)
d.rectangle((10, 3, 18, 8), fill=(180, 180, 180), outline=INK)
d.rectangle((13, 12, 28, 29), fill=(255, 255, 255), outline=INK)
save(img, 'paste.png')
# Upload: from the scale to the computer (arrow up), beside the existing download button.
img, d = canvas((255, 255, 255, 255))
d.rectangle((4, 20, 28, 28), fill=(99, 110, 114), outline=INK)
d.polygon([(16, 3), (25, 13), (20, 13), (20, 19), (12, 19), (12, 13), (7, 13)], fill=(46, 139, 87), outline=INK)
save(img, 'UploadBtn.bmp')
