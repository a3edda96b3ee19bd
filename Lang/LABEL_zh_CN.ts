<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>MainWindow</name>
    <message>
        <source>MainWindow</source>
        <translation>主窗口</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>背景</translation>
    </message>
    <message>
        <source>Component</source>
        <translation>组件</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>90</source>
        <translation>90</translation>
    </message>
    <message>
        <source>270</source>
        <translation>270</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>Ean-13</source>
        <translation>Ean-13</translation>
    </message>
    <message>
        <source>ITF25</source>
        <translation>ITF25</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>格式</translation>
    </message>
    <message>
        <source>Row</source>
        <translation>行</translation>
    </message>
    <message>
        <source>1 Line</source>
        <translation>1 行</translation>
    </message>
    <message>
        <source>2 Line</source>
        <translation>2 行</translation>
    </message>
    <message>
        <source>3 Line</source>
        <translation>3 行</translation>
    </message>
    <message>
        <source>4 Line</source>
        <translation>4 行</translation>
    </message>
    <message>
        <source>5 Line</source>
        <translation>5 行</translation>
    </message>
    <message>
        <source>6 Line</source>
        <translation>6 行</translation>
    </message>
    <message>
        <source>7 Line</source>
        <translation>7 行</translation>
    </message>
    <message>
        <source>8 Line</source>
        <translation>8 行</translation>
    </message>
    <message>
        <source>9 Line</source>
        <translation>9 行</translation>
    </message>
    <message>
        <source>10 Line</source>
        <translation>10 行</translation>
    </message>
    <message>
        <source>11 Line</source>
        <translation>11 行</translation>
    </message>
    <message>
        <source>12 Line</source>
        <translation>12 行</translation>
    </message>
    <message>
        <source>13 Line</source>
        <translation>13 行</translation>
    </message>
    <message>
        <source>14 Line</source>
        <translation>14 行</translation>
    </message>
    <message>
        <source>15 Line</source>
        <translation>15 行</translation>
    </message>
    <message>
        <source>16 Line</source>
        <translation>16 行</translation>
    </message>
    <message>
        <source>17 Line</source>
        <translation>17 行</translation>
    </message>
    <message>
        <source>18 Line</source>
        <translation>18 行</translation>
    </message>
    <message>
        <source>Column</source>
        <translation>列</translation>
    </message>
    <message>
        <source>1.00Height</source>
        <translation>1.00倍高</translation>
    </message>
    <message>
        <source>0.75Height</source>
        <translation>0.75倍高</translation>
    </message>
    <message>
        <source>0.50Height</source>
        <translation>0.50倍高</translation>
    </message>
    <message>
        <source>1.25Height</source>
        <translation>1.25倍高</translation>
    </message>
    <message>
        <source>1.50Height</source>
        <translation>1.50倍高</translation>
    </message>
    <message>
        <source>1.75Height</source>
        <translation>1.75倍高</translation>
    </message>
    <message>
        <source>2.00Height</source>
        <translation>2.00倍高</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>尺寸</translation>
    </message>
    <message>
        <source>Set qrcode</source>
        <translation>设置二维码</translation>
    </message>
    <message>
        <source>Not Set</source>
        <translation>未设置</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>180</source>
        <translation>180</translation>
    </message>
    <message>
        <source>PrintDirection</source>
        <translation>打印方向</translation>
    </message>
    <message>
        <source>Left(mm)</source>
        <translation>左边距(mm)</translation>
    </message>
    <message>
        <source>Top(mm)</source>
        <translation>上边距(mm)</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>常规</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>粗体</translation>
    </message>
    <message>
        <source>Font style</source>
        <translation>字体样式</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>View</source>
        <translation>视图</translation>
    </message>
    <message>
        <source>Communicate</source>
        <translation>通讯</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>toolBar</source>
        <translation>工具栏</translation>
    </message>
    <message>
        <source>toolBar_2</source>
        <translation>工具栏2</translation>
    </message>
    <message>
        <source>toolBar_3</source>
        <translation>工具栏3</translation>
    </message>
    <message>
        <source>New</source>
        <translation>新建</translation>
    </message>
    <message>
        <source>Ctrl+N</source>
        <translation>Ctrl+N</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation>Ctrl+O</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>另存为</translation>
    </message>
    <message>
        <source>Ctrl+Shift+S</source>
        <translation>Ctrl+Shift+S</translation>
    </message>
    <message>
        <source>Resize</source>
        <translation>修改尺寸</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>字体</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Barcode</source>
        <translation>条码</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Unit Price</source>
        <translation>单价</translation>
    </message>
    <message>
        <source>Weight</source>
        <translation>重量</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>总价</translation>
    </message>
    <message>
        <source>Valid Date</source>
        <translation>有效日期</translation>
    </message>
    <message>
        <source>Package Date</source>
        <translation>包装日期</translation>
    </message>
    <message>
        <source>Message1</source>
        <translation>信息1</translation>
    </message>
    <message>
        <source>Message2</source>
        <translation>信息2</translation>
    </message>
    <message>
        <source>LFCode</source>
        <translation>生鲜码</translation>
    </message>
    <message>
        <source>Head</source>
        <translation>标题</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>底部</translation>
    </message>
    <message>
        <source>Rebate</source>
        <translation>折扣</translation>
    </message>
    <message>
        <source>Ice percentage</source>
        <translation>含冰率</translation>
    </message>
    <message>
        <source>Valid Time</source>
        <translation>有效时间</translation>
    </message>
    <message>
        <source>Package Time</source>
        <translation>包装时间</translation>
    </message>
    <message>
        <source>Shelf life</source>
        <translation>保质期</translation>
    </message>
    <message>
        <source>GST</source>
        <translation>GST</translation>
    </message>
    <message>
        <source>Clerk No</source>
        <translation>操作员号</translation>
    </message>
    <message>
        <source>Net-wight</source>
        <translation>净重</translation>
    </message>
    <message>
        <source>MFG Date</source>
        <translation>生产日期</translation>
    </message>
    <message>
        <source>QR Code</source>
        <translation>二维码</translation>
    </message>
    <message>
        <source>Component panel</source>
        <translation>组件面板</translation>
    </message>
    <message>
        <source>Component property</source>
        <translation>组件属性</translation>
    </message>
    <message>
        <source>Paint tool</source>
        <translation>绘图工具</translation>
    </message>
    <message>
        <source>Paint property</source>
        <translation>绘图属性</translation>
    </message>
    <message>
        <source>Standard label</source>
        <translation>标准标签</translation>
    </message>
    <message>
        <source>Download label</source>
        <translation>下载标签</translation>
    </message>
    <message>
        <source>Upload label</source>
        <translation>上传标签</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>关于...</translation>
    </message>
    <message>
        <source>UintPriceRebate</source>
        <translation>单价折扣</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>编码</translation>
    </message>
    <message>
        <source>Traceability Code</source>
        <translation>追溯码</translation>
    </message>
    <message>
        <source>Sale number</source>
        <translation>销售号</translation>
    </message>
    <message>
        <source>Sale Date</source>
        <translation>销售日期</translation>
    </message>
    <message>
        <source>Tare</source>
        <translation>皮重</translation>
    </message>
    <message>
        <source>Gross weight</source>
        <translation>毛重</translation>
    </message>
    <message>
        <source>Nutrition information</source>
        <translation>营养信息</translation>
    </message>
    <message>
        <source>Page Number</source>
        <translation>页码</translation>
    </message>
    <message>
        <source>Ice Content</source>
        <translation>含冰量</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>斜体</translation>
    </message>
    <message>
        <source>UnderLine</source>
        <translation>下划线</translation>
    </message>
    <message>
        <source>Background color</source>
        <translation>背景填充</translation>
    </message>
    <message>
        <source>Fill</source>
        <translation>填充</translation>
    </message>
    <message>
        <source>Select Tool</source>
        <translation>选择工具</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>选择</translation>
    </message>
    <message>
        <source>Pen</source>
        <translation>画笔</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文本</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>直线</translation>
    </message>
    <message>
        <source>rectangle</source>
        <translation>矩形</translation>
    </message>
    <message>
        <source>rectangleFill</source>
        <translation>填充矩形</translation>
    </message>
    <message>
        <source>Rectangle Fill</source>
        <translation>填充矩形</translation>
    </message>
    <message>
        <source>roundedReactangle</source>
        <translation>圆角矩形</translation>
    </message>
    <message>
        <source>rounded Reactangle</source>
        <translation>圆角矩形</translation>
    </message>
    <message>
        <source>roundedRectangleFill</source>
        <translation>填充圆角矩形</translation>
    </message>
    <message>
        <source>ellipse</source>
        <translation>椭圆</translation>
    </message>
    <message>
        <source>ellipseFill</source>
        <translation>填充椭圆</translation>
    </message>
    <message>
        <source>ellipse Fill</source>
        <translation>填充椭圆</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>Ctrl+Z</source>
        <translation>Ctrl+Z</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>Ctrl+Y</source>
        <translation>Ctrl+Y</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Ctrl+C</source>
        <translation>Ctrl+C</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>剪切</translation>
    </message>
    <message>
        <source>Ctrl+X</source>
        <translation>Ctrl+X</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
    <message>
        <source>Ctrl+V</source>
        <translation>Ctrl+V</translation>
    </message>
    <message>
        <source>Paste form</source>
        <translation>粘贴图片</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>橡皮擦</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>SelectBlock</source>
        <translation>选择区域</translation>
    </message>
    <message>
        <source>SupName</source>
        <translation>供应商</translation>
    </message>
    <message>
        <source>BatchNo</source>
        <translation>批次号</translation>
    </message>
    <message>
        <source>Processing ID</source>
        <translation>加工编号</translation>
    </message>
    <message>
        <source>Processing place</source>
        <translation>加工地点</translation>
    </message>
    <message>
        <source>specs</source>
        <translation>规格</translation>
    </message>
    <message>
        <source>Storage conditions</source>
        <translation>储存条件</translation>
    </message>
    <message>
        <source>WJY</source>
        <translation>WJY</translation>
    </message>
    <message>
        <source>12.3/500g</source>
        <translation>12.3/500g</translation>
    </message>
    <message>
        <source>Origin</source>
        <translation>产地</translation>
    </message>
    <message>
        <source>PluName2</source>
        <translation>商品名称2</translation>
    </message>
    <message>
        <source>SaveToBin</source>
        <translation>保存为Bin</translation>
    </message>
    <message>
        <source>Reserve1</source>
        <translation>备用1</translation>
    </message>
    <message>
        <source>Reserve2</source>
        <translation>备用2</translation>
    </message>
    <message>
        <source>Piece Count</source>
        <translation>件数</translation>
    </message>
    <message>
        <source>Packing weight</source>
        <translation>包装重量</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>公差</translation>
    </message>
    <message>
        <source>Negative tolerance</source>
        <translation>负公差</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Do you want to save the current file?</source>
        <translation>是否保存当前文件?</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>保存文件</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Write file failed</source>
        <translation>写文件失败</translation>
    </message>
    <message>
        <source>Custom label size</source>
        <translation>自定义标签尺寸</translation>
    </message>
    <message>
        <source>Select File</source>
        <translation>选择文件</translation>
    </message>
    <message>
        <source>The width cannot be greater than %1, it will be cropped automatically!</source>
        <translation>宽度不能大于%1,将自动裁剪!</translation>
    </message>
    <message>
        <source>Select Img</source>
        <translation>选择图片</translation>
    </message>
    <message>
        <source>TAX</source>
        <translation>税</translation>
    </message>
    <message>
        <source>Tax rate</source>
        <translation>税率</translation>
    </message>
    <message>
        <source>Unit price before TAX</source>
        <translation>不含税单价</translation>
    </message>
    <message>
        <source>Total price before TAX</source>
        <translation>不含税总价</translation>
    </message>
    <message>
        <source>Unit price after TAX</source>
        <translation>含税单价</translation>
    </message>
    <message>
        <source>Total price after TAX</source>
        <translation>含税总价</translation>
    </message>
    <message>
        <source>Font name</source>
        <translation>字体名称</translation>
    </message>
    <message>
        <source>Font size</source>
        <translation>字号</translation>
    </message>
    <message>
        <source>solar day</source>
        <translation>公历日</translation>
    </message>
    <message>
        <source>Middle</source>
        <translation>居中</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>左</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>右</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>Thin</source>
        <translation>细</translation>
    </message>
    <message>
        <source>ExtraLight</source>
        <translation>特细</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>细体</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>中等</translation>
    </message>
    <message>
        <source>DemiBold</source>
        <translation>半粗</translation>
    </message>
    <message>
        <source>ExtraBold</source>
        <translation>特粗</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>黑色</translation>
    </message>
    <message>
        <source>Solid</source>
        <translation>实心</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>水平</translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>垂直</translation>
    </message>
    <message>
        <source>FDiagonal</source>
        <translation>斜线</translation>
    </message>
    <message>
        <source>BDiagonal</source>
        <translation>反斜线</translation>
    </message>
    <message>
        <source>Cross</source>
        <translation>十字</translation>
    </message>
    <message>
        <source>DiagCross</source>
        <translation>交叉斜线</translation>
    </message>
    <message>
        <source>1pt</source>
        <translation>1pt</translation>
    </message>
    <message>
        <source>2pt</source>
        <translation>2pt</translation>
    </message>
    <message>
        <source>3pt</source>
        <translation>3pt</translation>
    </message>
    <message>
        <source>4pt</source>
        <translation>4pt</translation>
    </message>
    <message>
        <source>6pt</source>
        <translation>6pt</translation>
    </message>
    <message>
        <source>10pt</source>
        <translation>10pt</translation>
    </message>
    <message>
        <source>17pt</source>
        <translation>17pt</translation>
    </message>
    <message>
        <source>unit price-g</source>
        <translation>单价-克</translation>
    </message>
    <message>
        <source>MRP</source>
        <translation>MRP</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>流水号</translation>
    </message>
    <message>
        <source>Modify label size</source>
        <translation>修改标签尺寸</translation>
    </message>
    <message>
        <source>The total number of rows can only be between 1~10</source>
        <translation>总行数只能在1~10之间</translation>
    </message>
    <message>
        <source>The total number of rows can only be between %1~%2</source>
        <translation>总行数只能在%1~%2之间</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Do you want to regenerate the font</source>
        <translation>是否重新生成字体</translation>
    </message>
    <message>
        <source>Communication End</source>
        <translation>通讯结束</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Vailid left value</source>
        <translation>无效的左边距</translation>
    </message>
    <message>
        <source>Left value out of range</source>
        <translation>左边距超出范围</translation>
    </message>
    <message>
        <source>Vailid Top value</source>
        <translation>无效的上边距</translation>
    </message>
    <message>
        <source>Top value out of range</source>
        <translation>上边距超出范围</translation>
    </message>
    <message>
        <source>Invalid font</source>
        <translation>无效字体</translation>
    </message>
    <message>
        <source>The label was saved for the scale as %1</source>
        <translation>标签已保存为秤用文件 %1</translation>
    </message>
    <message>
        <source>Load file failed</source>
        <translation>加载文件失败</translation>
    </message>
    <message>
        <source>The file could not be resolved</source>
        <translation>无法解析该文件</translation>
    </message>
    <message>
        <source>The label is too large for the scale by %1 mm: at %2 mm wide it may be at most %3 mm high (it needs %4 blocks, the scale takes %5).</source>
        <translation>标签对秤来说太大了，超出 %1 毫米：宽 %2 毫米时高度最多为 %3 毫米（需要 %4 块，秤只接受 %5 块）。</translation>
    </message>
    <message>
        <source>The picture is too large for a label file (at most %1 x %2 dots, or as many dots in another shape): it was not inserted.</source>
        <translation>图片对标签文件来说太大了（最多 %1 x %2 点，或其他形状的同样点数）：未插入。</translation>
    </message>
    <message>
        <source>The picture could not be read: it was not inserted.</source>
        <translation>无法读取该图片：未插入。</translation>
    </message>
    <message>
        <source>The label holds more than a label file can take back: it was not saved. Remove some pictures or strokes.</source>
        <translation>标签的内容超出了标签文件能重新打开的范围：未保存。请删除一些图片或笔画。</translation>
    </message>
    <message>
        <source>Label editor</source>
        <translation>标签编辑器</translation>
    </message>
    <message>
        <source>CN16x16 EN8x16 Font</source>
        <translation>中文16x16 英文8x16 字体</translation>
    </message>
    <message>
        <source>CN12x24 EN8x24 Font</source>
        <translation>中文12x24 英文8x24 字体</translation>
    </message>
    <message>
        <source>16x32 Font</source>
        <translation>16x32 字体</translation>
    </message>
    <message>
        <source>24x72 Number Font</source>
        <translation>24x72 数字字体</translation>
    </message>
    <message>
        <source>CN16x32 EN24x32</source>
        <translation>中文16x32 英文24x32</translation>
    </message>
    <message>
        <source>CN32x16 EN16x16 Font</source>
        <translation>中文32x16 英文16x16 字体</translation>
    </message>
    <message>
        <source>CN24x48 EN16x48</source>
        <translation>中文24x48 英文16x48</translation>
    </message>
    <message>
        <source>CN48x24 EN16x24 Font</source>
        <translation>中文48x24 英文16x24 字体</translation>
    </message>
    <message>
        <source>32x32 Font</source>
        <translation>32x32 字体</translation>
    </message>
    <message>
        <source>CN48x24 EN32x24 Font</source>
        <translation>中文48x24 英文32x24 字体</translation>
    </message>
    <message>
        <source>CN32x64 EN16x64 Font</source>
        <translation>中文32x64 英文16x64 字体</translation>
    </message>
    <message>
        <source>CN16x48 EN16x48 Font</source>
        <translation>中文16x48 英文16x48 字体</translation>
    </message>
    <message>
        <source>32x64 Font</source>
        <translation>32x64 字体</translation>
    </message>
    <message>
        <source>CN48x96 EN16x96 Font</source>
        <translation>中文48x96 英文16x96 字体</translation>
    </message>
    <message>
        <source>CN48x72 EN16x72 Font</source>
        <translation>中文48x72 英文16x72 字体</translation>
    </message>
    <message>
        <source>32x96 Font</source>
        <translation>32x96 字体</translation>
    </message>
    <message>
        <source>CN24x24 EN14x24 Font</source>
        <translation>中文24x24 英文14x24 字体</translation>
    </message>
    <message>
        <source>CN48x48 EN48x48 Font</source>
        <translation>中文48x48 英文48x48 字体</translation>
    </message>
    <message>
        <source>24x12 Font</source>
        <translation>24x12 字体</translation>
    </message>
    <message>
        <source>64x192 Font</source>
        <translation>64x192 字体</translation>
    </message>
    <message>
        <source>CN13x24 Font</source>
        <translation>中文13x24 字体</translation>
    </message>
    <message>
        <source>CN13x48 Font</source>
        <translation>中文13x48 字体</translation>
    </message>
    <message>
        <source>CN26x24 Font</source>
        <translation>中文26x24 字体</translation>
    </message>
    <message>
        <source>CN26x48 Font</source>
        <translation>中文26x48 字体</translation>
    </message>
    <message>
        <source>Save File Error</source>
        <translation>保存文件出错</translation>
    </message>
    <message>
        <source>Scr Files (*.scr)</source>
        <translation>Scr文件 (*.scr)</translation>
    </message>
    <message>
        <source>Rxm Files(*.rml)</source>
        <translation>Rxm文件 (*.rml)</translation>
    </message>
    <message>
        <source>SCR Files (*.scr *.rml)</source>
        <translation>标签文件 (*.scr *.rml)</translation>
    </message>
    <message>
        <source>%1 holds a label of %2 x %3 mm, larger than the largest label of %4 x %5 mm: it was not opened.</source>
        <translation>%1 中的标签为 %2 x %3 mm，大于最大标签 %4 x %5 mm：未打开该文件。</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>BarCode</source>
        <translation>条码</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Unit Price</source>
        <translation>单价</translation>
    </message>
    <message>
        <source>Weight</source>
        <translation>重量</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>总价</translation>
    </message>
    <message>
        <source>Validity</source>
        <translation>有效日期</translation>
    </message>
    <message>
        <source>Package</source>
        <translation>包装日期</translation>
    </message>
    <message>
        <source>Message1</source>
        <translation>信息1</translation>
    </message>
    <message>
        <source>Message2</source>
        <translation>信息2</translation>
    </message>
    <message>
        <source>LFCode</source>
        <translation>生鲜码</translation>
    </message>
    <message>
        <source>Head</source>
        <translation>标题</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>底部</translation>
    </message>
    <message>
        <source>Rebate</source>
        <translation>折扣</translation>
    </message>
    <message>
        <source>Unit Price Rebate</source>
        <translation>单价折扣</translation>
    </message>
    <message>
        <source>Goods Number</source>
        <translation>商品编号</translation>
    </message>
    <message>
        <source>Ascend Number</source>
        <translation>递增号</translation>
    </message>
    <message>
        <source>Sale Number</source>
        <translation>销售号</translation>
    </message>
    <message>
        <source>Sale Date</source>
        <translation>销售日期</translation>
    </message>
    <message>
        <source>Tare</source>
        <translation>皮重</translation>
    </message>
    <message>
        <source>Gross Weight</source>
        <translation>毛重</translation>
    </message>
    <message>
        <source>Temporary information</source>
        <translation>临时信息</translation>
    </message>
    <message>
        <source>page Number</source>
        <translation>页码</translation>
    </message>
    <message>
        <source>Valid Time</source>
        <translation>有效时间</translation>
    </message>
    <message>
        <source>P-ackage Time</source>
        <translation>包装时间</translation>
    </message>
    <message>
        <source>Shelf life</source>
        <translation>保质期</translation>
    </message>
    <message>
        <source>GST</source>
        <translation>GST</translation>
    </message>
    <message>
        <source>Clerk No.</source>
        <translation>操作员号</translation>
    </message>
    <message>
        <source>Ice Content</source>
        <translation>含冰量</translation>
    </message>
    <message>
        <source>MFG Date</source>
        <translation>生产日期</translation>
    </message>
    <message>
        <source>trace image</source>
        <translation>追溯二维码</translation>
    </message>
    <message>
        <source>Super Name</source>
        <translation>供应商名称</translation>
    </message>
    <message>
        <source>Super Address</source>
        <translation>供应商地址</translation>
    </message>
    <message>
        <source>Super Telphone</source>
        <translation>供应商电话</translation>
    </message>
    <message>
        <source>CD Name</source>
        <translation>产地名称</translation>
    </message>
    <message>
        <source>PL</source>
        <translation>PL</translation>
    </message>
    <message>
        <source>CCFS</source>
        <translation>CCFS</translation>
    </message>
    <message>
        <source>Qrcode data</source>
        <translation>二维码数据</translation>
    </message>
    <message>
        <source>UNIT</source>
        <translation>单位</translation>
    </message>
    <message>
        <source>Origin</source>
        <translation>产地</translation>
    </message>
    <message>
        <source>Message3</source>
        <translation>信息3</translation>
    </message>
    <message>
        <source>PluName2</source>
        <translation>商品名称2</translation>
    </message>
    <message>
        <source>Reserve1</source>
        <translation>备用1</translation>
    </message>
    <message>
        <source>Reserve2</source>
        <translation>备用2</translation>
    </message>
    <message>
        <source>Piece Count</source>
        <translation>件数</translation>
    </message>
    <message>
        <source>Packing weight</source>
        <translation>包装重量</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>公差</translation>
    </message>
    <message>
        <source>Negative tolerance</source>
        <translation>负公差</translation>
    </message>
    <message>
        <source>Nutrition name</source>
        <translation>营养成分名称</translation>
    </message>
    <message>
        <source>Clerk No.:1</source>
        <translation>操作员号:1</translation>
    </message>
    <message>
        <source>10%</source>
        <translation>10%</translation>
    </message>
    <message>
        <source>04-06-23</source>
        <translation>04-06-23</translation>
    </message>
    <message>
        <source>BatchNo</source>
        <translation>批次号</translation>
    </message>
    <message>
        <source>Processing ID</source>
        <translation>加工编号</translation>
    </message>
    <message>
        <source>Processing place</source>
        <translation>加工地点</translation>
    </message>
    <message>
        <source>specs</source>
        <translation>规格</translation>
    </message>
    <message>
        <source>Storage conditions</source>
        <translation>储存条件</translation>
    </message>
    <message>
        <source>123456701205</source>
        <translation>123456701205</translation>
    </message>
    <message>
        <source>12.3/500g</source>
        <translation>12.3/500g</translation>
    </message>
    <message>
        <source>Piece 1</source>
        <translation>1件</translation>
    </message>
    <message>
        <source>2.13</source>
        <translation>2.13</translation>
    </message>
    <message>
        <source>5%</source>
        <translation>5%</translation>
    </message>
    <message>
        <source>-5%</source>
        <translation>-5%</translation>
    </message>
</context>
<context>
    <name>QRCodeSetDialog</name>
    <message>
        <source>Set QRCode</source>
        <translation>设置二维码</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>手动</translation>
    </message>
    <message>
        <source>Original</source>
        <translation>原始</translation>
    </message>
    <message>
        <source>Enlarg</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Err_level</source>
        <translation>纠错等级</translation>
    </message>
    <message>
        <source>CellWidth</source>
        <translation>单元宽度</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>掩码</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>型号</translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation>旋转</translation>
    </message>
    <message>
        <source>no use1</source>
        <translation>未使用1</translation>
    </message>
    <message>
        <source>no use2</source>
        <translation>未使用2</translation>
    </message>
    <message>
        <source>no use3</source>
        <translation>未使用3</translation>
    </message>
    <message>
        <source>end</source>
        <translation>结束</translation>
    </message>
    <message>
        <source>text</source>
        <translation>文本</translation>
    </message>
    <message>
        <source>unit_price</source>
        <translation>单价</translation>
    </message>
    <message>
        <source>total_price</source>
        <translation>总价</translation>
    </message>
    <message>
        <source>weight</source>
        <translation>重量</translation>
    </message>
    <message>
        <source>lfCode</source>
        <translation>生鲜码</translation>
    </message>
    <message>
        <source>code</source>
        <translation>编码</translation>
    </message>
    <message>
        <source>department</source>
        <translation>部门</translation>
    </message>
    <message>
        <source>original_price</source>
        <translation>原单价</translation>
    </message>
    <message>
        <source>original_Totalprice</source>
        <translation>原总价</translation>
    </message>
    <message>
        <source>time_of_seconds</source>
        <translation>秒时间戳</translation>
    </message>
    <message>
        <source>md5</source>
        <translation>md5</translation>
    </message>
    <message>
        <source>Barcode</source>
        <translation>条码</translation>
    </message>
    <message>
        <source>Traceability code</source>
        <translation>追溯码</translation>
    </message>
    <message>
        <source>Supplier code</source>
        <translation>供应商编码</translation>
    </message>
    <message>
        <source>month</source>
        <translation>月</translation>
    </message>
    <message>
        <source>day</source>
        <translation>日</translation>
    </message>
    <message>
        <source>remain14</source>
        <translation>保留14</translation>
    </message>
    <message>
        <source>remain15</source>
        <translation>保留15</translation>
    </message>
    <message>
        <source>remain16</source>
        <translation>保留16</translation>
    </message>
    <message>
        <source>remain17</source>
        <translation>保留17</translation>
    </message>
    <message>
        <source>remain18</source>
        <translation>保留18</translation>
    </message>
    <message>
        <source>remain19</source>
        <translation>保留19</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>%1 is no settings file (%2). The program runs on its default settings and leaves the file as it is; settings changed now are not kept.</source>
        <translation>%1 不是设置文件（%2）。程序使用默认设置运行，不改动该文件；现在更改的设置不会保存。</translation>
    </message>
    <message>
        <source>larger than %1 bytes</source>
        <translation>大于 %1 字节</translation>
    </message>
    <message>
        <source>line %1 is no section, comment or setting</source>
        <translation>第 %1 行不是节、注释或设置</translation>
    </message>
    <message>
        <source>its text is neither UTF-8 nor in the scales&apos; code page</source>
        <translation>其文字既不是 UTF-8，也不是秤的代码页</translation>
    </message>
    <message>
        <source>%1: line %2 is no section, comment or setting. The program skips it and keeps it in the file as it is.</source>
        <translation>%1：第 %2 行不是节、注释或设置。程序跳过该行，并在文件中原样保留。</translation>
    </message>
</context>
<context>
    <name>TextFile</name>
    <message>
        <source>%1 is saved as UTF-16, which the scales cannot read. Save it as UTF-8 or in the scales&apos; code page (%2).</source>
        <translation>%1 以UTF-16保存，秤无法读取。请将其另存为UTF-8或秤的代码页（%2）。</translation>
    </message>
    <message>
        <source>%1 cannot be read.</source>
        <translation>%1 无法读取。</translation>
    </message>
    <message>
        <source>%1, line %2: this text is neither UTF-8 nor in the scales&apos; code page (%3). Nothing was read from the file.</source>
        <translation>%1，第%2行：该文本既不是UTF-8，也不是秤的代码页（%3）。未从该文件读取任何内容。</translation>
    </message>
    <message>
        <source>%1 does not exist.</source>
        <translation>%1 不存在。</translation>
    </message>
    <message>
        <source>%1 is larger than %2 bytes and was not read.</source>
        <translation>%1 大于%2字节，未读取。</translation>
    </message>
</context>
<context>
    <name>UploadDownDlg</name>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
    <message>
        <source>Status:</source>
        <translation>状态:</translation>
    </message>
    <message>
        <source>Current package:</source>
        <translation>当前包:</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>Total package:</source>
        <translation>总包数:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Download Label</source>
        <translation>下载标签</translation>
    </message>
</context>
<context>
    <name>YxAboutDialog</name>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>VKT500</source>
        <translation>VKT500</translation>
    </message>
    <message>
        <source>Version 1.01</source>
        <translation>版本 1.01</translation>
    </message>
    <message>
        <source>Build 2020.11</source>
        <translation>构建 2020.11</translation>
    </message>
    <message>
        <source>YX Scale Systems</source>
        <translation>YX Scale Systems</translation>
    </message>
    <message>
        <source>&lt;a href=&quot;https://www.example.com/&quot;&gt;www.example.com&lt;/a&gt;</source>
        <translation>&lt;a href=&quot;https://www.example.com/&quot;&gt;www.example.com&lt;/a&gt;</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>YxCommucationProcess</name>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>DLL File missing</source>
        <translation>缺少动态库文件</translation>
    </message>
    <message>
        <source>Connect...</source>
        <translation>正在连接...</translation>
    </message>
    <message>
        <source>Connect Fail</source>
        <translation>连接失败</translation>
    </message>
    <message>
        <source>Data Send Fail</source>
        <translation>数据发送失败</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Send Data...</source>
        <translation>正在发送数据...</translation>
    </message>
    <message>
        <source>Get Label Data Fail</source>
        <translation>获取标签数据失败</translation>
    </message>
    <message>
        <source>There is no label</source>
        <translation>没有标签</translation>
    </message>
    <message>
        <source>UploadLabel Data...</source>
        <translation>正在上传标签数据...</translation>
    </message>
    <message>
        <source>Get BG Data Fail</source>
        <translation>获取背景数据失败</translation>
    </message>
</context>
<context>
    <name>YxCommunicationConfig</name>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
    <message>
        <source>Communication Mode</source>
        <translation>通讯方式</translation>
    </message>
    <message>
        <source>RS-232</source>
        <translation>RS-232</translation>
    </message>
    <message>
        <source>TCP/IP</source>
        <translation>TCP/IP</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>端口:</translation>
    </message>
    <message>
        <source>115200</source>
        <translation>115200</translation>
    </message>
    <message>
        <source>57600</source>
        <translation>57600</translation>
    </message>
    <message>
        <source>38400</source>
        <translation>38400</translation>
    </message>
    <message>
        <source>19200</source>
        <translation>19200</translation>
    </message>
    <message>
        <source>9600</source>
        <translation>9600</translation>
    </message>
    <message>
        <source>BaudRate:</source>
        <translation>波特率:</translation>
    </message>
    <message>
        <source>Scale No./IP Address</source>
        <translation>秤号/IP地址</translation>
    </message>
    <message>
        <source>192.168.1.100</source>
        <translation>192.168.1.100</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Communication Config</source>
        <translation>通讯设置</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Serial port not recognized</source>
        <translation>未识别串口</translation>
    </message>
    <message>
        <source>Please input the correct IP adress</source>
        <translation>请输入正确的IP地址</translation>
    </message>
    <message>
        <source>%1 (not present)</source>
        <translation>%1 (不存在)</translation>
    </message>
</context>
<context>
    <name>YxComponGraphicsItem</name>
    <message>
        <source>Project</source>
        <translation>项目</translation>
    </message>
    <message>
        <source>Content per 100g</source>
        <translation>每100克含量</translation>
    </message>
    <message>
        <source>NRV%</source>
        <translation>NRV%</translation>
    </message>
</context>
<context>
    <name>YxGraphicsScene</name>
    <message>
        <source>Welcome to VKT series label scale</source>
        <translation>欢迎使用VKT系列标签秤</translation>
    </message>
</context>
<context>
    <name>YxNewDialog</name>
    <message>
        <source>Custom Label</source>
        <translation>自定义标签</translation>
    </message>
    <message>
        <source>Label Width:</source>
        <translation>标签宽度:</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>Label Hight:</source>
        <translation>标签高度:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Width must be between %1mm and %2mm!</source>
        <translation>宽度必须在%1mm到%2mm之间!</translation>
    </message>
    <message>
        <source>Hight must be between 15mm and 140mm!</source>
        <translation>高度必须在15mm到140mm之间!</translation>
    </message>
</context>
</TS>
