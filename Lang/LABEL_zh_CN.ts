<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>MainWindow</name>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="6"/>
        <source>MainWindow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="18"/>
        <location filename="../src/forms/labelmainwindow.ui" line="31"/>
        <source>Background</source>
        <translation>背景</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="21"/>
        <location filename="../src/forms/labelmainwindow.ui" line="32"/>
        <location filename="../src/forms/labelmainwindow.ui" line="95"/>
        <source>Component</source>
        <translation>组件</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="59"/>
        <location filename="../src/forms/labelmainwindow.ui" line="70"/>
        <source>0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="59"/>
        <location filename="../src/forms/labelmainwindow.ui" line="70"/>
        <source>90</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="59"/>
        <location filename="../src/forms/labelmainwindow.ui" line="70"/>
        <source>270</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="60"/>
        <source>Direction</source>
        <translation>方向</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="61"/>
        <source>Ean-13</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="61"/>
        <source>ITF25</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="62"/>
        <source>Format</source>
        <translation>格式</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="64"/>
        <source>Row</source>
        <translation>行</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="65"/>
        <source>1 Line</source>
        <translation>1 行</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="65"/>
        <source>2 Line</source>
        <translation>2 行</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="65"/>
        <source>3 Line</source>
        <translation>3 行</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="65"/>
        <source>4 Line</source>
        <translation>4 行</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="65"/>
        <source>5 Line</source>
        <translation>5 行</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="65"/>
        <source>6 Line</source>
        <translation>6 行</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="65"/>
        <source>7 Line</source>
        <translation>7 行</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="65"/>
        <source>8 Line</source>
        <translation>8 行</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="65"/>
        <source>9 Line</source>
        <translation>9 行</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="65"/>
        <source>10 Line</source>
        <translation>10 行</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="65"/>
        <source>11 Line</source>
        <translation>11 行</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="65"/>
        <source>12 Line</source>
        <translation>12 行</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="65"/>
        <source>13 Line</source>
        <translation>13 行</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="65"/>
        <source>14 Line</source>
        <translation>14 行</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="65"/>
        <source>15 Line</source>
        <translation>15 行</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="65"/>
        <source>16 Line</source>
        <translation>16 行</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="65"/>
        <source>17 Line</source>
        <translation>17 行</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="65"/>
        <source>18 Line</source>
        <translation>18 行</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="66"/>
        <source>Column</source>
        <translation>列</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="67"/>
        <source>1.00Height</source>
        <translation>1.00倍高</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="67"/>
        <source>0.75Height</source>
        <translation>0.75倍高</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="67"/>
        <source>0.50Height</source>
        <translation>0.50倍高</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="67"/>
        <source>1.25Height</source>
        <translation>1.25倍高</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="67"/>
        <source>1.50Height</source>
        <translation>1.50倍高</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="67"/>
        <source>1.75Height</source>
        <translation>1.75倍高</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="67"/>
        <source>2.00Height</source>
        <translation>2.00倍高</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="68"/>
        <source>Size</source>
        <translation>尺寸</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="69"/>
        <source>Set qrcode</source>
        <translation>设置二维码</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="70"/>
        <source>Not Set</source>
        <translation>未设置</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="70"/>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="70"/>
        <source>180</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="71"/>
        <source>PrintDirection</source>
        <translation>打印方向</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="74"/>
        <source>Left(mm)</source>
        <translation>左边距(mm)</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="76"/>
        <source>Top(mm)</source>
        <translation>上边距(mm)</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="78"/>
        <location filename="../src/labeleditor/toolpanels.cpp" line="17"/>
        <source>Normal</source>
        <translation>常规</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="78"/>
        <location filename="../src/forms/labelmainwindow.ui" line="487"/>
        <location filename="../src/forms/labelmainwindow.ui" line="488"/>
        <location filename="../src/labeleditor/toolpanels.cpp" line="20"/>
        <source>Bold</source>
        <translation>粗体</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="79"/>
        <source>Font style</source>
        <translation>字体样式</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="87"/>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="118"/>
        <source>View</source>
        <translation>视图</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="124"/>
        <source>Communicate</source>
        <translation>通讯</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="128"/>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="131"/>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="158"/>
        <source>toolBar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="167"/>
        <source>toolBar_2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="185"/>
        <source>toolBar_3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="235"/>
        <source>New</source>
        <translation>新建</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="236"/>
        <source>Ctrl+N</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="240"/>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="241"/>
        <source>Ctrl+O</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="245"/>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="246"/>
        <source>Ctrl+S</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="250"/>
        <source>Save as</source>
        <translation>另存为</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="251"/>
        <source>Ctrl+Shift+S</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="254"/>
        <source>Resize</source>
        <translation>修改尺寸</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="257"/>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="261"/>
        <source>Font</source>
        <translation>字体</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="264"/>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="269"/>
        <source>Barcode</source>
        <translation>条码</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="275"/>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="281"/>
        <location filename="../src/forms/labelmainwindow.ui" line="282"/>
        <source>Unit Price</source>
        <translation>单价</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="288"/>
        <source>Weight</source>
        <translation>重量</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="294"/>
        <source>Price</source>
        <translation>总价</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="300"/>
        <source>Valid Date</source>
        <translation>有效日期</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="306"/>
        <source>Package Date</source>
        <translation>包装日期</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="312"/>
        <source>Message1</source>
        <translation>信息1</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="318"/>
        <source>Message2</source>
        <translation>信息2</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="324"/>
        <source>LFCode</source>
        <translation>生鲜码</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="330"/>
        <source>Head</source>
        <translation>标题</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="336"/>
        <source>Bottom</source>
        <translation>底部</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="342"/>
        <source>Rebate</source>
        <translation>折扣</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="346"/>
        <source>Ice percentage</source>
        <translation>含冰率</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="351"/>
        <source>Valid Time</source>
        <translation>有效时间</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="357"/>
        <source>Package Time</source>
        <translation>包装时间</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="363"/>
        <source>Shelf life</source>
        <translation>保质期</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="369"/>
        <source>GST</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="375"/>
        <source>Clerk No</source>
        <translation>操作员号</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="379"/>
        <source>Net-wight</source>
        <translation>净重</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="384"/>
        <location filename="../src/forms/labelmainwindow.ui" line="385"/>
        <source>MFG Date</source>
        <translation>生产日期</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="391"/>
        <source>QR Code</source>
        <translation>二维码</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="396"/>
        <source>Component panel</source>
        <translation>组件面板</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="400"/>
        <source>Component property</source>
        <translation>组件属性</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="403"/>
        <source>Paint tool</source>
        <translation>绘图工具</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="406"/>
        <source>Paint property</source>
        <translation>绘图属性</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="409"/>
        <source>Standard label</source>
        <translation>标准标签</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="413"/>
        <source>Download label</source>
        <translation>下载标签</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="417"/>
        <source>Upload label</source>
        <translation>上传标签</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="420"/>
        <source>About...</source>
        <translation>关于...</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="425"/>
        <source>UintPriceRebate</source>
        <translation>单价折扣</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="431"/>
        <source>Code</source>
        <translation>编码</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="437"/>
        <source>Traceability Code</source>
        <translation>追溯码</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="442"/>
        <source>Sale number</source>
        <translation>销售号</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="447"/>
        <source>Sale Date</source>
        <translation>销售日期</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="452"/>
        <location filename="../src/forms/labelmainwindow.ui" line="453"/>
        <source>Tare</source>
        <translation>皮重</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="459"/>
        <location filename="../src/forms/labelmainwindow.ui" line="460"/>
        <source>Gross weight</source>
        <translation>毛重</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="466"/>
        <location filename="../src/forms/labelmainwindow.ui" line="467"/>
        <source>Nutrition information</source>
        <translation>营养信息</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="473"/>
        <location filename="../src/forms/labelmainwindow.ui" line="474"/>
        <source>Page Number</source>
        <translation>页码</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="480"/>
        <location filename="../src/forms/labelmainwindow.ui" line="481"/>
        <source>Ice Content</source>
        <translation>含冰量</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="493"/>
        <location filename="../src/forms/labelmainwindow.ui" line="494"/>
        <source>Italic</source>
        <translation>斜体</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="499"/>
        <location filename="../src/forms/labelmainwindow.ui" line="500"/>
        <source>UnderLine</source>
        <translation>下划线</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="504"/>
        <source>Background color</source>
        <translation>背景填充</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="505"/>
        <source>Fill</source>
        <translation>填充</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="510"/>
        <source>Select Tool</source>
        <translation>选择工具</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="511"/>
        <source>Select</source>
        <translation>选择</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="516"/>
        <location filename="../src/forms/labelmainwindow.ui" line="517"/>
        <source>Pen</source>
        <translation>画笔</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="522"/>
        <source>Text</source>
        <translation>文本</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="527"/>
        <location filename="../src/forms/labelmainwindow.ui" line="528"/>
        <source>Line</source>
        <translation>直线</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="533"/>
        <location filename="../src/forms/labelmainwindow.ui" line="534"/>
        <source>rectangle</source>
        <translation>矩形</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="539"/>
        <source>rectangleFill</source>
        <translation>填充矩形</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="540"/>
        <source>Rectangle Fill</source>
        <translation>填充矩形</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="545"/>
        <source>roundedReactangle</source>
        <translation>圆角矩形</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="546"/>
        <source>rounded Reactangle</source>
        <translation>圆角矩形</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="551"/>
        <location filename="../src/forms/labelmainwindow.ui" line="552"/>
        <source>roundedRectangleFill</source>
        <translation>填充圆角矩形</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="557"/>
        <location filename="../src/forms/labelmainwindow.ui" line="558"/>
        <source>ellipse</source>
        <translation>椭圆</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="563"/>
        <source>ellipseFill</source>
        <translation>填充椭圆</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="564"/>
        <source>ellipse Fill</source>
        <translation>填充椭圆</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="568"/>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="569"/>
        <source>Ctrl+Z</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="573"/>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="574"/>
        <source>Ctrl+Y</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="578"/>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="579"/>
        <source>Ctrl+C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="583"/>
        <source>Cut</source>
        <translation>剪切</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="584"/>
        <source>Ctrl+X</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="588"/>
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="589"/>
        <source>Ctrl+V</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="592"/>
        <source>Paste form</source>
        <translation>粘贴图片</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="597"/>
        <location filename="../src/forms/labelmainwindow.ui" line="598"/>
        <source>Eraser</source>
        <translation>橡皮擦</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="603"/>
        <location filename="../src/forms/labelmainwindow.ui" line="604"/>
        <source>Remove</source>
        <translation>删除</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="609"/>
        <source>SelectBlock</source>
        <translation>选择区域</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="614"/>
        <source>SupName</source>
        <translation>供应商</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="620"/>
        <source>BatchNo</source>
        <translation>批次号</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="626"/>
        <source>Processing ID</source>
        <translation>加工编号</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="632"/>
        <source>Processing place</source>
        <translation>加工地点</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="639"/>
        <source>specs</source>
        <translation>规格</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="647"/>
        <source>Storage conditions</source>
        <translation>储存条件</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="655"/>
        <source>WJY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="663"/>
        <source>12.3/500g</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="671"/>
        <location filename="../src/forms/labelmainwindow.ui" line="672"/>
        <source>Origin</source>
        <translation>产地</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="679"/>
        <source>PluName2</source>
        <translation>商品名称2</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="684"/>
        <source>SaveToBin</source>
        <translation>保存为Bin</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="689"/>
        <source>Reserve1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="695"/>
        <location filename="../src/forms/labelmainwindow.ui" line="696"/>
        <source>Reserve2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="702"/>
        <location filename="../src/forms/labelmainwindow.ui" line="703"/>
        <source>Piece Count</source>
        <translation>件数</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="709"/>
        <location filename="../src/forms/labelmainwindow.ui" line="710"/>
        <source>Packing weight</source>
        <translation>包装重量</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="716"/>
        <location filename="../src/forms/labelmainwindow.ui" line="717"/>
        <source>Tolerance</source>
        <translation>公差</translation>
    </message>
    <message>
        <location filename="../src/forms/labelmainwindow.ui" line="723"/>
        <source>Negative tolerance</source>
        <translation>负公差</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow_actions.cpp" line="63"/>
        <location filename="../src/labeleditor/mainwindow_comm.cpp" line="122"/>
        <location filename="../src/labeleditor/mainwindow_comm.cpp" line="127"/>
        <source>Info</source>
        <translation>提示</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow_actions.cpp" line="64"/>
        <source>Do you want to save the current file?</source>
        <translation>是否保存当前文件?</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow_actions.cpp" line="82"/>
        <location filename="../src/labeleditor/mainwindow_actions.cpp" line="256"/>
        <source>Save File</source>
        <translation>保存文件</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow_actions.cpp" line="112"/>
        <location filename="../src/labeleditor/mainwindow_actions.cpp" line="195"/>
        <location filename="../src/labeleditor/mainwindow_actions.cpp" line="269"/>
        <location filename="../src/labeleditor/mainwindow_components.cpp" line="236"/>
        <location filename="../src/labeleditor/mainwindow_load.cpp" line="71"/>
        <location filename="../src/labeleditor/mainwindow_load.cpp" line="75"/>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow_actions.cpp" line="113"/>
        <location filename="../src/labeleditor/mainwindow_actions.cpp" line="270"/>
        <source>Write file failed</source>
        <translation>写文件失败</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow_actions.cpp" line="129"/>
        <source>Custom label size</source>
        <translation>自定义标签尺寸</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow_actions.cpp" line="167"/>
        <source>Select File</source>
        <translation>选择文件</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow_actions.cpp" line="196"/>
        <source>The width cannot be greater than %1, it will be cropped automatically!</source>
        <translation>宽度不能大于%1,将自动裁剪!</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow_actions.cpp" line="215"/>
        <source>Select Img</source>
        <translation>选择图片</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow_actions.cpp" line="343"/>
        <source>TAX</source>
        <translation>税</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow_actions.cpp" line="344"/>
        <source>Tax rate</source>
        <translation>税率</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow_actions.cpp" line="345"/>
        <source>Unit price before TAX</source>
        <translation>不含税单价</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow_actions.cpp" line="347"/>
        <source>Total price before TAX</source>
        <translation>不含税总价</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow_actions.cpp" line="349"/>
        <source>Unit price after TAX</source>
        <translation>含税单价</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow_actions.cpp" line="350"/>
        <source>Total price after TAX</source>
        <translation>含税总价</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow_tools.cpp" line="121"/>
        <source>Font name</source>
        <translation>字体名称</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow_tools.cpp" line="127"/>
        <source>Font size</source>
        <translation>字号</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow_tools.cpp" line="207"/>
        <source>solar day</source>
        <translation>公历日</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/propertypanel.cpp" line="58"/>
        <location filename="../src/labeleditor/propertypanel.cpp" line="60"/>
        <source>Middle</source>
        <translation>居中</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/propertypanel.cpp" line="58"/>
        <location filename="../src/labeleditor/propertypanel.cpp" line="60"/>
        <location filename="../src/labeleditor/propertypanel.cpp" line="62"/>
        <source>Left</source>
        <translation>左</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/propertypanel.cpp" line="61"/>
        <location filename="../src/labeleditor/propertypanel.cpp" line="63"/>
        <source>Right</source>
        <translation>右</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/propertypanel.cpp" line="62"/>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/toolpanels.cpp" line="14"/>
        <source>Thin</source>
        <translation>细</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/toolpanels.cpp" line="15"/>
        <source>ExtraLight</source>
        <translation>特细</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/toolpanels.cpp" line="16"/>
        <source>Light</source>
        <translation>细体</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/toolpanels.cpp" line="18"/>
        <source>Medium</source>
        <translation>中等</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/toolpanels.cpp" line="19"/>
        <source>DemiBold</source>
        <translation>半粗</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/toolpanels.cpp" line="21"/>
        <source>ExtraBold</source>
        <translation>特粗</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/toolpanels.cpp" line="22"/>
        <source>Black</source>
        <translation>黑色</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/toolpanels.cpp" line="37"/>
        <source>Solid</source>
        <translation>实心</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/toolpanels.cpp" line="38"/>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/toolpanels.cpp" line="39"/>
        <source>Horizontal</source>
        <translation>水平</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/toolpanels.cpp" line="40"/>
        <source>Vertical</source>
        <translation>垂直</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/toolpanels.cpp" line="41"/>
        <source>FDiagonal</source>
        <translation>斜线</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/toolpanels.cpp" line="42"/>
        <source>BDiagonal</source>
        <translation>反斜线</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/toolpanels.cpp" line="43"/>
        <source>Cross</source>
        <translation>十字</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/toolpanels.cpp" line="44"/>
        <source>DiagCross</source>
        <translation>交叉斜线</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/toolpanels.cpp" line="52"/>
        <source>1pt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/labeleditor/toolpanels.cpp" line="53"/>
        <source>2pt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/labeleditor/toolpanels.cpp" line="54"/>
        <source>3pt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/labeleditor/toolpanels.cpp" line="55"/>
        <source>4pt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/labeleditor/toolpanels.cpp" line="56"/>
        <source>6pt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/labeleditor/toolpanels.cpp" line="57"/>
        <source>10pt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/labeleditor/toolpanels.cpp" line="58"/>
        <source>17pt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/labeleditor/toolpanels.cpp" line="122"/>
        <source>unit price-g</source>
        <translation>单价-克</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/toolpanels.cpp" line="124"/>
        <source>MRP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/labeleditor/toolpanels.cpp" line="126"/>
        <source>Serial Number</source>
        <translation>流水号</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow_comm.cpp" line="59"/>
        <source>Modify label size</source>
        <translation>修改标签尺寸</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow_comm.cpp" line="90"/>
        <source>The total number of rows can only be between 1~10</source>
        <translation>总行数只能在1~10之间</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow_comm.cpp" line="93"/>
        <source>The total number of rows can only be between %1~%2</source>
        <translation>总行数只能在%1~%2之间</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow_comm.cpp" line="96"/>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow_comm.cpp" line="123"/>
        <source>Do you want to regenerate the font</source>
        <translation>是否重新生成字体</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow_comm.cpp" line="127"/>
        <source>Communication End</source>
        <translation>通讯结束</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow_components.cpp" line="186"/>
        <location filename="../src/labeleditor/mainwindow_components.cpp" line="192"/>
        <location filename="../src/labeleditor/mainwindow_components.cpp" line="198"/>
        <location filename="../src/labeleditor/mainwindow_components.cpp" line="203"/>
        <source>warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow_components.cpp" line="187"/>
        <source>Vailid left value</source>
        <translation>无效的左边距</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow_components.cpp" line="193"/>
        <source>Left value out of range</source>
        <translation>左边距超出范围</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow_components.cpp" line="199"/>
        <source>Vailid Top value</source>
        <translation>无效的上边距</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow_components.cpp" line="204"/>
        <source>Top value out of range</source>
        <translation>上边距超出范围</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow_components.cpp" line="237"/>
        <source>Invalid font</source>
        <translation>无效字体</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow_actions.cpp" line="279"/>
        <source>The label was saved for the scale as %1</source>
        <translation>标签已保存为秤用文件 %1</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow_load.cpp" line="72"/>
        <source>Load file failed</source>
        <translation>加载文件失败</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow_load.cpp" line="76"/>
        <source>The file could not be resolved</source>
        <translation>无法解析该文件</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="34"/>
        <source>BarCode</source>
        <translation>条码</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="35"/>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="36"/>
        <source>Unit Price</source>
        <translation>单价</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="37"/>
        <source>Weight</source>
        <translation>重量</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="38"/>
        <source>Price</source>
        <translation>总价</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="39"/>
        <source>Validity</source>
        <translation>有效日期</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="40"/>
        <source>Package</source>
        <translation>包装日期</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="41"/>
        <source>Message1</source>
        <translation>信息1</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="42"/>
        <source>Message2</source>
        <translation>信息2</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="43"/>
        <source>LFCode</source>
        <translation>生鲜码</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="44"/>
        <source>Head</source>
        <translation>标题</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="45"/>
        <source>Bottom</source>
        <translation>底部</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="46"/>
        <source>Rebate</source>
        <translation>折扣</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="47"/>
        <source>Unit Price Rebate</source>
        <translation>单价折扣</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="48"/>
        <source>Goods Number</source>
        <translation>商品编号</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="49"/>
        <source>Ascend Number</source>
        <translation>递增号</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="50"/>
        <source>Sale Number</source>
        <translation>销售号</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="51"/>
        <source>Sale Date</source>
        <translation>销售日期</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="52"/>
        <source>Tare</source>
        <translation>皮重</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="53"/>
        <source>Gross Weight</source>
        <translation>毛重</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="54"/>
        <source>Temporary information</source>
        <translation>临时信息</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="55"/>
        <source>page Number</source>
        <translation>页码</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="56"/>
        <source>Valid Time</source>
        <translation>有效时间</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="57"/>
        <source>P-ackage Time</source>
        <translation>包装时间</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="58"/>
        <source>Shelf life</source>
        <translation>保质期</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="59"/>
        <source>GST</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="60"/>
        <source>Clerk No.</source>
        <translation>操作员号</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="61"/>
        <source>Ice Content</source>
        <translation>含冰量</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="62"/>
        <source>MFG Date</source>
        <translation>生产日期</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="63"/>
        <source>trace image</source>
        <translation>追溯二维码</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="65"/>
        <source>Super Name</source>
        <translation>供应商名称</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="66"/>
        <source>Super Address</source>
        <translation>供应商地址</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="67"/>
        <source>Super Telphone</source>
        <translation>供应商电话</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="68"/>
        <source>CD Name</source>
        <translation>产地名称</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="69"/>
        <source>PL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="70"/>
        <source>CCFS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="71"/>
        <source>Qrcode data</source>
        <translation>二维码数据</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="72"/>
        <source>UNIT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="73"/>
        <source>Origin</source>
        <translation>产地</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="74"/>
        <source>Message3</source>
        <translation>信息3</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="75"/>
        <source>PluName2</source>
        <translation>商品名称2</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="76"/>
        <source>Reserve1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="77"/>
        <source>Reserve2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="78"/>
        <source>Piece Count</source>
        <translation>件数</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="79"/>
        <source>Packing weight</source>
        <translation>包装重量</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="80"/>
        <source>Tolerance</source>
        <translation>公差</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/mainwindow.cpp" line="81"/>
        <source>Negative tolerance</source>
        <translation>负公差</translation>
    </message>
</context>
<context>
    <name>QRCodeSetDialog</name>
    <message>
        <location filename="../src/forms/qrcodesetdialog.ui" line="7"/>
        <source>Set QRCode</source>
        <translation>设置二维码</translation>
    </message>
    <message>
        <location filename="../src/forms/qrcodesetdialog.ui" line="118"/>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <location filename="../src/forms/qrcodesetdialog.ui" line="119"/>
        <source>Manual</source>
        <translation>手动</translation>
    </message>
    <message>
        <location filename="../src/forms/qrcodesetdialog.ui" line="135"/>
        <source>Original</source>
        <translation>原始</translation>
    </message>
    <message>
        <location filename="../src/forms/qrcodesetdialog.ui" line="136"/>
        <source>Enlarg</source>
        <translation>放大</translation>
    </message>
    <message>
        <location filename="../src/forms/qrcodesetdialog.ui" line="147"/>
        <source>Err_level</source>
        <translation>纠错等级</translation>
    </message>
    <message>
        <location filename="../src/forms/qrcodesetdialog.ui" line="151"/>
        <source>CellWidth</source>
        <translation>单元宽度</translation>
    </message>
    <message>
        <location filename="../src/forms/qrcodesetdialog.ui" line="155"/>
        <source>Mode</source>
        <translation>模式</translation>
    </message>
    <message>
        <location filename="../src/forms/qrcodesetdialog.ui" line="159"/>
        <source>Mask</source>
        <translation>掩码</translation>
    </message>
    <message>
        <location filename="../src/forms/qrcodesetdialog.ui" line="163"/>
        <source>Model</source>
        <translation>型号</translation>
    </message>
    <message>
        <location filename="../src/forms/qrcodesetdialog.ui" line="167"/>
        <source>Rotation</source>
        <translation>旋转</translation>
    </message>
</context>
<context>
    <name>UploadDownDlg</name>
    <message>
        <location filename="../src/forms/uploaddowndlg.ui" line="6"/>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/forms/uploaddowndlg.ui" line="8"/>
        <source>Status:</source>
        <translation>状态:</translation>
    </message>
    <message>
        <location filename="../src/forms/uploaddowndlg.ui" line="11"/>
        <source>Current package:</source>
        <translation>当前包:</translation>
    </message>
    <message>
        <location filename="../src/forms/uploaddowndlg.ui" line="12"/>
        <location filename="../src/forms/uploaddowndlg.ui" line="14"/>
        <source>0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/forms/uploaddowndlg.ui" line="13"/>
        <source>Total package:</source>
        <translation>总包数:</translation>
    </message>
    <message>
        <location filename="../src/forms/uploaddowndlg.ui" line="17"/>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <location filename="../src/forms/uploaddowndlg.ui" line="18"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/editoruploaddlg.cpp" line="23"/>
        <source>Download Label</source>
        <translation>下载标签</translation>
    </message>
</context>
<context>
    <name>YxAboutDialog</name>
    <message>
        <location filename="../src/forms/yxaboutdialog.ui" line="7"/>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <location filename="../src/forms/yxaboutdialog.ui" line="15"/>
        <source>VKT500</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/forms/yxaboutdialog.ui" line="19"/>
        <source>Version 1.01</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/forms/yxaboutdialog.ui" line="23"/>
        <source>Build 2020.11</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/forms/yxaboutdialog.ui" line="27"/>
        <source>YX Scale Systems</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/forms/yxaboutdialog.ui" line="31"/>
        <source>&lt;a href=&quot;https://www.example.com/&quot;&gt;www.example.com&lt;/a&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/forms/yxaboutdialog.ui" line="36"/>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>YxCommucationProcess</name>
    <message>
        <location filename="../src/labeleditor/editorcommprocess.cpp" line="75"/>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/editorcommprocess.cpp" line="76"/>
        <source>DLL File missing</source>
        <translation>缺少动态库文件</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/editorcommprocess.cpp" line="171"/>
        <source>Connect...</source>
        <translation>正在连接...</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/editorcommprocess.cpp" line="185"/>
        <source>Connect Fail</source>
        <translation>连接失败</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/editorcommprocess.cpp" line="202"/>
        <location filename="../src/labeleditor/editorcommprocess.cpp" line="216"/>
        <location filename="../src/labeleditor/editorcommprocess.cpp" line="271"/>
        <location filename="../src/labeleditor/editorcommprocess.cpp" line="283"/>
        <source>Data Send Fail</source>
        <translation>数据发送失败</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/editorcommprocess.cpp" line="219"/>
        <source>Finish</source>
        <translation>完成</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/editorcommprocess.cpp" line="278"/>
        <source>Send Data...</source>
        <translation>正在发送数据...</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/editorcommprocess.cpp" line="304"/>
        <location filename="../src/labeleditor/editorcommprocess.cpp" line="313"/>
        <source>Get Label Data Fail</source>
        <translation>获取标签数据失败</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/editorcommprocess.cpp" line="309"/>
        <source>There is no label</source>
        <translation>没有标签</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/editorcommprocess.cpp" line="322"/>
        <source>UploadLabel Data...</source>
        <translation>正在上传标签数据...</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/editorcommprocess.cpp" line="327"/>
        <source>Get BG Data Fail</source>
        <translation>获取背景数据失败</translation>
    </message>
</context>
<context>
    <name>YxCommunicationConfig</name>
    <message>
        <location filename="../src/forms/yxcommunicationconfig.ui" line="6"/>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/forms/yxcommunicationconfig.ui" line="9"/>
        <source>Communication Mode</source>
        <translation>通讯方式</translation>
    </message>
    <message>
        <location filename="../src/forms/yxcommunicationconfig.ui" line="9"/>
        <source>RS-232</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/forms/yxcommunicationconfig.ui" line="10"/>
        <source>TCP/IP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/forms/yxcommunicationconfig.ui" line="12"/>
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message>
        <location filename="../src/forms/yxcommunicationconfig.ui" line="12"/>
        <source>Port:</source>
        <translation>端口:</translation>
    </message>
    <message>
        <location filename="../src/forms/yxcommunicationconfig.ui" line="14"/>
        <source>115200</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/forms/yxcommunicationconfig.ui" line="14"/>
        <source>57600</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/forms/yxcommunicationconfig.ui" line="14"/>
        <source>38400</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/forms/yxcommunicationconfig.ui" line="14"/>
        <source>19200</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/forms/yxcommunicationconfig.ui" line="14"/>
        <source>9600</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/forms/yxcommunicationconfig.ui" line="15"/>
        <source>BaudRate:</source>
        <translation>波特率:</translation>
    </message>
    <message>
        <location filename="../src/forms/yxcommunicationconfig.ui" line="17"/>
        <source>Scale No./IP Address</source>
        <translation>秤号/IP地址</translation>
    </message>
    <message>
        <location filename="../src/forms/yxcommunicationconfig.ui" line="17"/>
        <source>192.168.1.100</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/forms/yxcommunicationconfig.ui" line="19"/>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <location filename="../src/forms/yxcommunicationconfig.ui" line="20"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/editorcommconfig.cpp" line="41"/>
        <source>Communication Config</source>
        <translation>通讯设置</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/editorcommconfig.cpp" line="76"/>
        <location filename="../src/labeleditor/editorcommconfig.cpp" line="79"/>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/editorcommconfig.cpp" line="76"/>
        <source>Serial port not recognized</source>
        <translation>未识别串口</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/editorcommconfig.cpp" line="79"/>
        <source>Please input the correct IP adress</source>
        <translation>请输入正确的IP地址</translation>
    </message>
</context>
<context>
    <name>YxComponGraphicsItem</name>
    <message>
        <location filename="../src/labeldoc/labelitems.cpp" line="620"/>
        <source>Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/labeldoc/labelitems.cpp" line="620"/>
        <source>Content per 100g</source>
        <translation>每100克含量</translation>
    </message>
    <message>
        <location filename="../src/labeldoc/labelitems.cpp" line="620"/>
        <source>NRV%</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>YxGraphicsScene</name>
    <message>
        <location filename="../src/labeldoc/yxgraphicsscene.cpp" line="587"/>
        <location filename="../src/labeldoc/yxgraphicsscene.cpp" line="724"/>
        <source>Welcome to VKT series label scale</source>
        <translation>欢迎使用VKT系列标签秤</translation>
    </message>
</context>
<context>
    <name>YxNewDialog</name>
    <message>
        <location filename="../src/forms/yxnewdialog.ui" line="11"/>
        <source>Custom Label</source>
        <translation>自定义标签</translation>
    </message>
    <message>
        <location filename="../src/forms/yxnewdialog.ui" line="15"/>
        <source>Label Width:</source>
        <translation>标签宽度:</translation>
    </message>
    <message>
        <location filename="../src/forms/yxnewdialog.ui" line="22"/>
        <location filename="../src/forms/yxnewdialog.ui" line="29"/>
        <source>mm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/forms/yxnewdialog.ui" line="34"/>
        <source>Label Hight:</source>
        <translation>标签高度:</translation>
    </message>
    <message>
        <location filename="../src/forms/yxnewdialog.ui" line="38"/>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <location filename="../src/forms/yxnewdialog.ui" line="42"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/yxnewdialog.cpp" line="67"/>
        <location filename="../src/labeleditor/yxnewdialog.cpp" line="74"/>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/yxnewdialog.cpp" line="68"/>
        <source>Width must be between %1mm and %2mm!</source>
        <translation>宽度必须在%1mm到%2mm之间!</translation>
    </message>
    <message>
        <location filename="../src/labeleditor/yxnewdialog.cpp" line="75"/>
        <source>Hight must be between 15mm and 140mm!</source>
        <translation>高度必须在15mm到140mm之间!</translation>
    </message>
</context>
</TS>
