<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>BatchRows</name>
    <message>
        <source>%1 is not a PLU file, or it cannot be read.</source>
        <translation>%1 不是PLU文件，或无法读取。</translation>
    </message>
    <message>
        <source>%1 holds no PLU record.</source>
        <translation>%1 中没有PLU记录。</translation>
    </message>
    <message>
        <source>%1 holds no PLU line that can be sent.</source>
        <translation>%1 中没有可以发送的PLU行。</translation>
    </message>
    <message>
        <source>%1 is not a key file, or it cannot be read.</source>
        <translation>%1 不是热键文件，或无法读取。</translation>
    </message>
    <message>
        <source>%1 holds no key.</source>
        <translation>%1 中没有热键。</translation>
    </message>
    <message>
        <source>%1 cannot be read.</source>
        <translation>%1 无法读取。</translation>
    </message>
    <message>
        <source>%1 cannot be read as a PLU update file.</source>
        <translation>%1 无法作为PLU更新文件读取。</translation>
    </message>
    <message>
        <source>%1 and %2 hold no PLU record.</source>
        <translation>%1 和 %2 中没有PLU记录。</translation>
    </message>
</context>
<context>
    <name>CheckScaleStatusDialog</name>
    <message>
        <source>Connection test</source>
        <translation>连接测试</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Scale connection test</source>
        <translation>秤连接测试</translation>
    </message>
    <message>
        <source>no.</source>
        <translation>序号</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>IP address</source>
        <translation>IP地址</translation>
    </message>
    <message>
        <source>department</source>
        <translation>部门</translation>
    </message>
    <message>
        <source>device No.</source>
        <translation>设备号</translation>
    </message>
    <message>
        <source>version</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>number of kilometers printed</source>
        <translation>已打印公里数</translation>
    </message>
    <message>
        <source>number of sheets printed</source>
        <translation>已打印张数</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Testing the network, please try again later...</source>
        <translation>正在测试网络，请稍后再试...</translation>
    </message>
</context>
<context>
    <name>CreateRareWordsDialog</name>
    <message>
        <source>Create other FONT</source>
        <translation>生成生僻字字库</translation>
    </message>
    <message>
        <source>Rare Words</source>
        <translation>生僻字</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>修改</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Open File Error</source>
        <translation>打开文件出错</translation>
    </message>
    <message>
        <source>%1 is larger than %2 bytes and was not read.</source>
        <translation>%1 大于 %2 字节，未读取。</translation>
    </message>
    <message>
        <source>%1, line %2: this is no rare character (one double-byte character a line). The file is no list of rare characters and was not read.</source>
        <translation>%1，第 %2 行：不是生僻字（每行一个双字节字符）。该文件不是生僻字列表，未读取。</translation>
    </message>
    <message>
        <source>Save File Error</source>
        <translation>保存文件出错</translation>
    </message>
    <message>
        <source>Rare words cannot be empty</source>
        <translation>生僻字不能为空</translation>
    </message>
    <message>
        <source>Rare words cannot be repeated</source>
        <translation>生僻字不能重复</translation>
    </message>
    <message>
        <source>Please enter the correct rare word</source>
        <translation>请输入正确的生僻字</translation>
    </message>
    <message>
        <source>Please select the rare word you want to modify</source>
        <translation>请选择要修改的生僻字</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>There is unsaved data, do you want to save it?</source>
        <translation>有未保存的数据，是否保存？</translation>
    </message>
</context>
<context>
    <name>DeptSummaryQueryDialog</name>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
    <message>
        <source>SaleTime:</source>
        <translation>销售时间:</translation>
    </message>
    <message>
        <source>yyyy-MM-dd H:mm:ss</source>
        <translation>yyyy-MM-dd H:mm:ss</translation>
    </message>
    <message>
        <source>To</source>
        <translation>至</translation>
    </message>
    <message>
        <source>Scale Name</source>
        <translation>秤名称</translation>
    </message>
    <message>
        <source>query</source>
        <translation>查询</translation>
    </message>
    <message>
        <source>export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>LFCode:</source>
        <translation>生鲜码:</translation>
    </message>
    <message>
        <source>—</source>
        <translation>—</translation>
    </message>
    <message>
        <source>PLU Name：</source>
        <translation>PLU名称：</translation>
    </message>
    <message>
        <source>ScaleIP：</source>
        <translation>秤IP：</translation>
    </message>
    <message>
        <source>Count：</source>
        <translation>笔数：</translation>
    </message>
    <message>
        <source>Total weight：</source>
        <translation>总重量：</translation>
    </message>
    <message>
        <source>Total：</source>
        <translation>合计：</translation>
    </message>
    <message>
        <source>Department Summary Query</source>
        <translation>部门汇总查询</translation>
    </message>
    <message>
        <source>Weight</source>
        <translation>重量</translation>
    </message>
    <message>
        <source>Total price</source>
        <translation>总价</translation>
    </message>
    <message>
        <source>Quantity</source>
        <translation>数量</translation>
    </message>
</context>
<context>
    <name>GlobalApplication</name>
    <message>
        <source>Info</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>The program is already running and cannot be opened repeatedly</source>
        <translation>程序已经在运行，不能重复打开</translation>
    </message>
</context>
<context>
    <name>InputFileNameDlg</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Please input file name：</source>
        <translation>请输入文件名：</translation>
    </message>
    <message>
        <source>Input file name</source>
        <translation>输入文件名</translation>
    </message>
</context>
<context>
    <name>LoginDialog</name>
    <message>
        <source>Log in</source>
        <translation>登录</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>密码:</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>cannot be empty password!</source>
        <translation>密码不能为空!</translation>
    </message>
    <message>
        <source>Wrong password</source>
        <translation>密码错误</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>MainWindow</source>
        <translation>主窗口</translation>
    </message>
    <message>
        <source>System</source>
        <translation>系统</translation>
    </message>
    <message>
        <source>Connection test</source>
        <translation>通讯</translation>
    </message>
    <message>
        <source>Download update</source>
        <translation>下载更新</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>报表</translation>
    </message>
    <message>
        <source>Editing tools</source>
        <translation>编辑工具</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>其他</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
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
        <source>Save As</source>
        <translation>另存为</translation>
    </message>
    <message>
        <source>preferences</source>
        <translation>系统设置</translation>
    </message>
    <message>
        <source>Scale set function</source>
        <translation>秤功能设置</translation>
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
        <source>Set communication port</source>
        <translation>设置通讯端口</translation>
    </message>
    <message>
        <source>Scale connection test</source>
        <translation>秤连接测试</translation>
    </message>
    <message>
        <source>Firmware upgrade</source>
        <translation>固件升级</translation>
    </message>
    <message>
        <source>Download data</source>
        <translation>下载数据</translation>
    </message>
    <message>
        <source>Download plu</source>
        <translation>下载PLU</translation>
    </message>
    <message>
        <source>Download hotkey</source>
        <translation>下载快捷键</translation>
    </message>
    <message>
        <source>Update plu</source>
        <translation>更新PLU</translation>
    </message>
    <message>
        <source>Update Price</source>
        <translation>更新单价</translation>
    </message>
    <message>
        <source>Upload sales records</source>
        <translation>上传销售记录</translation>
    </message>
    <message>
        <source>Upload scale parameters</source>
        <translation>上传秤参数</translation>
    </message>
    <message>
        <source>Sale detail query</source>
        <translation>销售明细查询</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Label editor</source>
        <translation>标签编辑器</translation>
    </message>
    <message>
        <source>PLU manager</source>
        <translation>PLU管理</translation>
    </message>
    <message>
        <source>Change system password</source>
        <translation>修改系统密码</translation>
    </message>
    <message>
        <source>Cashier password setting</source>
        <translation>收银员密码设置</translation>
    </message>
    <message>
        <source>sign out</source>
        <translation>注销</translation>
    </message>
    <message>
        <source>Communication Log</source>
        <translation>通讯日志</translation>
    </message>
    <message>
        <source>Download Rare words</source>
        <translation>下载生僻字</translation>
    </message>
    <message>
        <source>Scale Online Test</source>
        <translation>秤在线测试</translation>
    </message>
    <message>
        <source>download Product Key</source>
        <translation>下载产品密钥</translation>
    </message>
    <message>
        <source>download Store Name</source>
        <translation>下载店名</translation>
    </message>
    <message>
        <source>Product summary query</source>
        <translation>商品汇总查询</translation>
    </message>
    <message>
        <source>Department summary inquiry</source>
        <translation>部门汇总查询</translation>
    </message>
    <message>
        <source>Sales Day Report</source>
        <translation>销售日报表</translation>
    </message>
    <message>
        <source>GST summary query</source>
        <translation>GST汇总查询</translation>
    </message>
    <message>
        <source>Increase the serial number</source>
        <translation>递增序列号</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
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
        <source>%1 and the search path (PATH)</source>
        <translation>%1 及搜索路径(PATH)</translation>
    </message>
    <message>
        <source>The program &quot;%1&quot; cannot be started. Looked for in: %2</source>
        <translation>无法启动程序“%1”。查找位置：%2</translation>
    </message>
    <message>
        <source>Name of scale</source>
        <translation>秤名称</translation>
    </message>
    <message>
        <source>Scale No./Scale IP</source>
        <translation>秤号/秤IP</translation>
    </message>
    <message>
        <source>PLU file</source>
        <translation>PLU文件</translation>
    </message>
    <message>
        <source>PLU update file</source>
        <translation>PLU更新文件</translation>
    </message>
    <message>
        <source>Label(D0)</source>
        <translation>标签(D0)</translation>
    </message>
    <message>
        <source>Label(D1)</source>
        <translation>标签(D1)</translation>
    </message>
    <message>
        <source>Hotkey file</source>
        <translation>快捷键文件</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>查找</translation>
    </message>
    <message>
        <source>Find Content</source>
        <translation>查找内容</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>最小化</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>最大化</translation>
    </message>
    <message>
        <source>Open the main interface</source>
        <translation>打开主界面</translation>
    </message>
    <message>
        <source>exit the program</source>
        <translation>退出程序</translation>
    </message>
    <message>
        <source>click to select</source>
        <translation>点击选择</translation>
    </message>
    <message>
        <source>Enter name of department(&lt;20 Chinese characters)</source>
        <translation>输入部门名称(少于20个汉字)</translation>
    </message>
    <message>
        <source>Enter name of scale (&lt;20 Chinese characters)</source>
        <translation>输入秤名称(少于20个汉字)</translation>
    </message>
    <message>
        <source>Enter a comment</source>
        <translation>输入备注</translation>
    </message>
    <message>
        <source>Enter IP address</source>
        <translation>输入IP地址</translation>
    </message>
    <message>
        <source>PLU file (*.TXP) from the table on the right</source>
        <translation>从右侧表格选择PLU文件(*.TXP)</translation>
    </message>
    <message>
        <source>Select label format from the table on the right</source>
        <translation>从右侧表格选择标签格式</translation>
    </message>
    <message>
        <source>Select hotkey file (*.key) from the table on the right</source>
        <translation>从右侧表格选择快捷键文件(*.key)</translation>
    </message>
    <message>
        <source>Enter store name</source>
        <translation>输入店名</translation>
    </message>
    <message>
        <source>Enter contact information</source>
        <translation>输入联系方式</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Do you want to save your changes?</source>
        <translation>是否保存修改？</translation>
    </message>
    <message>
        <source>Open File Error</source>
        <translation>打开文件出错</translation>
    </message>
    <message>
        <source>VKT500 File</source>
        <translation>VKT500文件</translation>
    </message>
    <message>
        <source>VKT500 Files (*.VKT)</source>
        <translation>VKT500文件 (*.VKT)</translation>
    </message>
    <message>
        <source>Save File Error</source>
        <translation>保存文件出错</translation>
    </message>
    <message>
        <source>successfully saved</source>
        <translation>保存成功</translation>
    </message>
    <message>
        <source>VKT500 </source>
        <translation>VKT500 </translation>
    </message>
    <message>
        <source>Select File</source>
        <translation>选择文件</translation>
    </message>
    <message>
        <source>VKT500 Files (*.VKT *.L32)</source>
        <translation>VKT500文件 (*.VKT *.L32)</translation>
    </message>
    <message>
        <source>Are you sure to edit[%1]files</source>
        <translation>确定要编辑[%1]文件吗</translation>
    </message>
    <message>
        <source>Invalid file name</source>
        <translation>无效的文件名</translation>
    </message>
    <message>
        <source>Plu File is Null.</source>
        <translation>PLU文件为空。</translation>
    </message>
    <message>
        <source>The folder %1 cannot be shown: the desktop has no file manager for it.</source>
        <translation>无法显示文件夹 %1：桌面没有可用的文件管理器。</translation>
    </message>
    <message>
        <source>%1 is an Excel 97 workbook (.xls), which the PLU import cannot read: open it in the spreadsheet program and save it as .xlsx.</source>
        <translation>%1 是 Excel 97 工作簿（.xls），PLU 导入无法读取：请在电子表格程序中打开它并另存为 .xlsx。</translation>
    </message>
    <message>
        <source>A transfer is running. Please start this one when it has ended.</source>
        <translation>正在传输，请在传输结束后再开始。</translation>
    </message>
    <message>
        <source>Do you want to regenerate the font</source>
        <translation>是否重新生成字体</translation>
    </message>
    <message>
        <source>Files (*.Hex)</source>
        <translation>文件 (*.Hex)</translation>
    </message>
    <message>
        <source>Selected</source>
        <translation>选择</translation>
    </message>
    <message>
        <source>Remarks</source>
        <translation>备注</translation>
    </message>
    <message>
        <source>store name</source>
        <translation>店名</translation>
    </message>
    <message>
        <source>contact information</source>
        <translation>联系方式</translation>
    </message>
    <message>
        <source>Searial Number</source>
        <translation>序列号</translation>
    </message>
    <message>
        <source>Is Tran</source>
        <translation>是否传输</translation>
    </message>
    <message>
        <source>Hotkey file is not exists</source>
        <translation>快捷键文件不存在</translation>
    </message>
    <message>
        <source>%1 has %2 more lines after line 500. The table shows only 500 rows: those lines are not shown here, and a save keeps them in the file unchanged.</source>
        <translation>%1 在第 500 行之后还有 %2 行。表格只显示 500 行：这些行不在此显示，保存时原样保留在文件中。</translation>
    </message>
    <message>
        <source>No update package can carry the file %1: every shop would refuse the package.</source>
        <translation>更新包不能携带文件 %1：每个门店都会拒绝该更新包。</translation>
    </message>
    <message>
        <source>%1 is a name the program folder keeps for its own files: no update package can carry it. Please enter another name.</source>
        <translation>%1 是程序文件夹为自身文件保留的名称：任何更新包都不能携带它。请输入其他名称。</translation>
    </message>
    <message>
        <source>%1 is not an .xlsx workbook. No PLU was changed.</source>
        <translation>%1 不是 .xlsx 工作簿。未更改任何 PLU。</translation>
    </message>
    <message>
        <source>%1 is too large to import. No PLU was changed.</source>
        <translation>%1 太大，无法导入。未更改任何 PLU。</translation>
    </message>
    <message>
        <source>%1 cannot be read as an .xlsx workbook (it is damaged). No PLU was changed.</source>
        <translation>%1 无法作为 .xlsx 工作簿读取（文件已损坏）。未更改任何 PLU。</translation>
    </message>
    <message>
        <source>%1 is no key file: line %2 is no PLU number, and no line names a PLU.</source>
        <translation>%1 不是热键文件：第%2行不是PLU编号，且没有任何一行给出PLU。</translation>
    </message>
    <message>
        <source>%1 is no key file: one PLU number a line was expected.</source>
        <translation>%1 不是热键文件：应为每行一个PLU编号。</translation>
    </message>
    <message>
        <source>%1 is no project file: its lines are not rows of the table of scales.</source>
        <translation>%1 不是工程文件：其中的行不是秤列表的行。</translation>
    </message>
</context>
<context>
    <name>MerchantNameWalk</name>
    <message>
        <source>the sales data base could not be opened: %1</source>
        <translation>无法打开销售数据库：%1</translation>
    </message>
    <message>
        <source>Scale names not stored in the sales records (stored again at the next save): %1</source>
        <translation>秤名称未写入销售记录（下次保存时再写入）：%1</translation>
    </message>
    <message>
        <source>Scale names not stored in the sales records (stored again at the next save): the program closed first</source>
        <translation>秤名称未写入销售记录（下次保存时再写入）：程序已先关闭</translation>
    </message>
    <message>
        <source>the program closed while another connection held the data base</source>
        <translation>另一连接占用数据库时程序已关闭</translation>
    </message>
</context>
<context>
    <name>NuvrelGstDetailQueryDialog</name>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
    <message>
        <source>yyyy-MM-dd H:mm:ss</source>
        <translation>yyyy-MM-dd H:mm:ss</translation>
    </message>
    <message>
        <source>query</source>
        <translation>查询</translation>
    </message>
    <message>
        <source>SaleTime:</source>
        <translation>销售时间:</translation>
    </message>
    <message>
        <source>To</source>
        <translation>至</translation>
    </message>
    <message>
        <source>ScaleIP：</source>
        <translation>秤IP：</translation>
    </message>
    <message>
        <source>Count：</source>
        <translation>笔数：</translation>
    </message>
    <message>
        <source>Total Price：</source>
        <translation>总价：</translation>
    </message>
    <message>
        <source>export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>—</source>
        <translation>—</translation>
    </message>
    <message>
        <source>LFCode:</source>
        <translation>生鲜码:</translation>
    </message>
    <message>
        <source>PLU Name：</source>
        <translation>PLU名称：</translation>
    </message>
    <message>
        <source>Total weight：</source>
        <translation>总重量：</translation>
    </message>
    <message>
        <source>Sale Detail Query</source>
        <translation>销售明细查询</translation>
    </message>
    <message>
        <source>NO.</source>
        <translation>序号</translation>
    </message>
    <message>
        <source>Scale IP</source>
        <translation>秤IP</translation>
    </message>
    <message>
        <source>Lfcode</source>
        <translation>生鲜码</translation>
    </message>
    <message>
        <source>PLU Name</source>
        <translation>PLU名称</translation>
    </message>
    <message>
        <source>Ticket number</source>
        <translation>小票号</translation>
    </message>
    <message>
        <source>UnitPrice</source>
        <translation>单价</translation>
    </message>
    <message>
        <source>Weight</source>
        <translation>重量</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>单位</translation>
    </message>
    <message>
        <source>Total Price</source>
        <translation>总价</translation>
    </message>
    <message>
        <source>Sale time</source>
        <translation>销售时间</translation>
    </message>
    <message>
        <source>rebate(%)</source>
        <translation>折扣(%)</translation>
    </message>
    <message>
        <source>quantity</source>
        <translation>数量</translation>
    </message>
    <message>
        <source>Clerk</source>
        <translation>操作员</translation>
    </message>
    <message>
        <source>CGST%</source>
        <translation>CGST%</translation>
    </message>
    <message>
        <source>CGST Money</source>
        <translation>CGST金额</translation>
    </message>
    <message>
        <source>SGST%</source>
        <translation>SGST%</translation>
    </message>
    <message>
        <source>SGST Money%</source>
        <translation>SGST金额%</translation>
    </message>
</context>
<context>
    <name>NuvrelGstTotalReportDialog</name>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
    <message>
        <source>yyyy-MM-dd H:mm:ss</source>
        <translation>yyyy-MM-dd H:mm:ss</translation>
    </message>
    <message>
        <source>query</source>
        <translation>查询</translation>
    </message>
    <message>
        <source>SaleTime:</source>
        <translation>销售时间:</translation>
    </message>
    <message>
        <source>To</source>
        <translation>至</translation>
    </message>
    <message>
        <source>ScaleIP：</source>
        <translation>秤IP：</translation>
    </message>
    <message>
        <source>Count：</source>
        <translation>笔数：</translation>
    </message>
    <message>
        <source>Payment amount：</source>
        <translation>实付金额：</translation>
    </message>
    <message>
        <source>export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Total weight：</source>
        <translation>总重量：</translation>
    </message>
    <message>
        <source>GST summary query</source>
        <translation>GST汇总查询</translation>
    </message>
    <message>
        <source>Scale IP</source>
        <translation>秤IP</translation>
    </message>
    <message>
        <source>Ticket number</source>
        <translation>小票号</translation>
    </message>
    <message>
        <source>Sale time</source>
        <translation>销售时间</translation>
    </message>
    <message>
        <source>CGST Money</source>
        <translation>CGST金额</translation>
    </message>
    <message>
        <source>SGST Money</source>
        <translation>SGST金额</translation>
    </message>
    <message>
        <source>Pre-tax amount</source>
        <translation>税前金额</translation>
    </message>
    <message>
        <source>After-tax amount</source>
        <translation>税后金额</translation>
    </message>
    <message>
        <source>Rounding amount</source>
        <translation>舍入金额</translation>
    </message>
    <message>
        <source>Weight</source>
        <translation>重量</translation>
    </message>
    <message>
        <source>Payment amount</source>
        <translation>实付金额</translation>
    </message>
</context>
<context>
    <name>PluFile</name>
    <message>
        <source>it holds control characters no PLU line has</source>
        <translation>该行含有PLU行中不应有的控制字符</translation>
    </message>
    <message>
        <source>it has no TAB-separated fields</source>
        <translation>该行没有以TAB分隔的字段</translation>
    </message>
    <message>
        <source>its first field &quot;%1&quot; is no key number</source>
        <translation>其第一个字段“%1”不是热键编号</translation>
    </message>
    <message>
        <source>it has no PLU number</source>
        <translation>该行没有PLU编号</translation>
    </message>
    <message>
        <source>its PLU number %1 is not a number above 0</source>
        <translation>其PLU编号%1不是大于0的数</translation>
    </message>
    <message>
        <source>%1, line %2: PLU %3 &quot;%4&quot; has characters the scales&apos; code page %5 cannot hold; that PLU is not sent</source>
        <translation>%1，第%2行：PLU %3“%4”含有秤的代码页%5无法容纳的字符；该PLU未发送</translation>
    </message>
    <message>
        <source>%1: PLU %2 &quot;%3&quot; has characters the scales&apos; code page %4 cannot hold; that PLU is left as it was</source>
        <translation>%1：PLU %2“%3”含有秤的代码页%4无法容纳的字符；该PLU保持原样</translation>
    </message>
    <message>
        <source>%1, line %2 is no PLU record and was left out: %3</source>
        <translation>%1，第%2行不是PLU记录，已略过：%3</translation>
    </message>
    <message>
        <source>PLU number</source>
        <translation>PLU编号</translation>
    </message>
    <message>
        <source>unit price</source>
        <translation>单价</translation>
    </message>
    <message>
        <source>%1, line %2: the %3 &quot;%4&quot; is not a number; that PLU is not sent</source>
        <translation>%1，第%2行：%3“%4”不是数字；该PLU未发送</translation>
    </message>
    <message>
        <source>%1 is no PLU file: no line of it is a PLU record, or it holds more than %2.</source>
        <translation>%1 不是PLU文件：其中没有一行是PLU记录，或记录多于%2条。</translation>
    </message>
</context>
<context>
    <name>PluImport</name>
    <message>
        <source>a quoted field holds the separator (%1)</source>
        <translation>带引号的字段中含有分隔符（%1）</translation>
    </message>
    <message>
        <source>it has %1 fields where the import settings want %2</source>
        <translation>该行有%1个字段，而导入设置需要%2个</translation>
    </message>
    <message>
        <source>it has no PLU number field</source>
        <translation>该行没有PLU编号字段</translation>
    </message>
    <message>
        <source>its PLU number &quot;%1&quot; is not a number above 0</source>
        <translation>其PLU编号“%1”不是大于0的数</translation>
    </message>
    <message>
        <source>it has %1 fields where a TXP line has at least 3</source>
        <translation>该行有%1个字段，而TXP行至少有3个</translation>
    </message>
    <message>
        <source>it has %1 characters where the import settings want %2</source>
        <translation>该行有%1个字符，而导入设置需要%2个</translation>
    </message>
    <message>
        <source>the formula in column %1 has no saved value: open the file in a spreadsheet program and save it again</source>
        <translation>第%1列的公式没有保存的值：请用电子表格程序打开该文件并重新保存</translation>
    </message>
</context>
<context>
    <name>Printpreview</name>
    <message>
        <source>Printpreview</source>
        <translation>打印预览</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>横向</translation>
    </message>
    <message>
        <source>Portriat</source>
        <translation>纵向</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>打印</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>ProductSummaryQueryDialog</name>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
    <message>
        <source>SaleTime:</source>
        <translation>销售时间:</translation>
    </message>
    <message>
        <source>yyyy-MM-dd H:mm:ss</source>
        <translation>yyyy-MM-dd H:mm:ss</translation>
    </message>
    <message>
        <source>To</source>
        <translation>至</translation>
    </message>
    <message>
        <source>Scale Name</source>
        <translation>秤名称</translation>
    </message>
    <message>
        <source>query</source>
        <translation>查询</translation>
    </message>
    <message>
        <source>export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>LFCode:</source>
        <translation>生鲜码:</translation>
    </message>
    <message>
        <source>—</source>
        <translation>—</translation>
    </message>
    <message>
        <source>PLU Name：</source>
        <translation>PLU名称：</translation>
    </message>
    <message>
        <source>ScaleIP：</source>
        <translation>秤IP：</translation>
    </message>
    <message>
        <source>Count：</source>
        <translation>笔数：</translation>
    </message>
    <message>
        <source>Total weight：</source>
        <translation>总重量：</translation>
    </message>
    <message>
        <source>Total：</source>
        <translation>合计：</translation>
    </message>
    <message>
        <source>Product Summary Query</source>
        <translation>商品汇总查询</translation>
    </message>
    <message>
        <source>LF Code</source>
        <translation>生鲜码</translation>
    </message>
    <message>
        <source>PLU name</source>
        <translation>PLU名称</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>单位</translation>
    </message>
    <message>
        <source>Weight</source>
        <translation>重量</translation>
    </message>
    <message>
        <source>Total price</source>
        <translation>总价</translation>
    </message>
    <message>
        <source>Quantity</source>
        <translation>数量</translation>
    </message>
</context>
<context>
    <name>Quitpromptwindow</name>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>最小化</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
</context>
<context>
    <name>ReportDialog</name>
    <message>
        <source>Export File</source>
        <translation>导出文件</translation>
    </message>
    <message>
        <source>Excel Files (*.xls)</source>
        <translation>Excel文件 (*.xls)</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Export failed: %1</source>
        <translation>导出失败：%1</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Export Excel Success</source>
        <translation>导出Excel成功</translation>
    </message>
</context>
<context>
    <name>SaleDayDetailQueryDialog</name>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
    <message>
        <source>SaleTime:</source>
        <translation>销售时间:</translation>
    </message>
    <message>
        <source>yyyy-MM-dd H:mm:ss</source>
        <translation>yyyy-MM-dd H:mm:ss</translation>
    </message>
    <message>
        <source>To</source>
        <translation>至</translation>
    </message>
    <message>
        <source>Scale Name</source>
        <translation>秤名称</translation>
    </message>
    <message>
        <source>query</source>
        <translation>查询</translation>
    </message>
    <message>
        <source>export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Bath No</source>
        <translation>批次号</translation>
    </message>
    <message>
        <source>PLU Name：</source>
        <translation>PLU名称：</translation>
    </message>
    <message>
        <source>ScaleIP：</source>
        <translation>秤IP：</translation>
    </message>
    <message>
        <source>Count：</source>
        <translation>笔数：</translation>
    </message>
    <message>
        <source>Total weight：</source>
        <translation>总重量：</translation>
    </message>
    <message>
        <source>Total：</source>
        <translation>合计：</translation>
    </message>
    <message>
        <source>Sales Day Detail Report</source>
        <translation>销售日明细报表</translation>
    </message>
    <message>
        <source>Scale IP</source>
        <translation>秤IP</translation>
    </message>
    <message>
        <source>LF Code</source>
        <translation>生鲜码</translation>
    </message>
    <message>
        <source>PLU name</source>
        <translation>PLU名称</translation>
    </message>
    <message>
        <source>Unit price</source>
        <translation>单价</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>单位</translation>
    </message>
    <message>
        <source>Gross weight</source>
        <translation>毛重</translation>
    </message>
    <message>
        <source>Weight</source>
        <translation>重量</translation>
    </message>
    <message>
        <source>Total price</source>
        <translation>总价</translation>
    </message>
    <message>
        <source>packge time</source>
        <translation>包装时间</translation>
    </message>
    <message>
        <source>Expiration date</source>
        <translation>到期日期</translation>
    </message>
    <message>
        <source>Original price(%)</source>
        <translation>原价(%)</translation>
    </message>
    <message>
        <source>Days of shelf life</source>
        <translation>保质天数</translation>
    </message>
</context>
<context>
    <name>SaleDetailQueryDialog</name>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
    <message>
        <source>yyyy-MM-dd H:mm:ss</source>
        <translation>yyyy-MM-dd H:mm:ss</translation>
    </message>
    <message>
        <source>query</source>
        <translation>查询</translation>
    </message>
    <message>
        <source>SaleTime:</source>
        <translation>销售时间:</translation>
    </message>
    <message>
        <source>To</source>
        <translation>至</translation>
    </message>
    <message>
        <source>LFCode:</source>
        <translation>生鲜码:</translation>
    </message>
    <message>
        <source>—</source>
        <translation>—</translation>
    </message>
    <message>
        <source>ScaleIP：</source>
        <translation>秤IP：</translation>
    </message>
    <message>
        <source>PLU Name：</source>
        <translation>PLU名称：</translation>
    </message>
    <message>
        <source>Count：</source>
        <translation>笔数：</translation>
    </message>
    <message>
        <source>Total：</source>
        <translation>合计：</translation>
    </message>
    <message>
        <source>export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Total weight：</source>
        <translation>总重量：</translation>
    </message>
    <message>
        <source>Scale Name</source>
        <translation>秤名称</translation>
    </message>
    <message>
        <source>Department ID</source>
        <translation>部门号</translation>
    </message>
    <message>
        <source>Sale Detail Query</source>
        <translation>销售明细查询</translation>
    </message>
    <message>
        <source>S/N</source>
        <translation>序号</translation>
    </message>
    <message>
        <source>Scale IP</source>
        <translation>秤IP</translation>
    </message>
    <message>
        <source>department</source>
        <translation>部门</translation>
    </message>
    <message>
        <source>User</source>
        <translation>用户</translation>
    </message>
    <message>
        <source>LF Code</source>
        <translation>生鲜码</translation>
    </message>
    <message>
        <source>PLU name</source>
        <translation>PLU名称</translation>
    </message>
    <message>
        <source>Unit price</source>
        <translation>单价</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>单位</translation>
    </message>
    <message>
        <source>Weight</source>
        <translation>重量</translation>
    </message>
    <message>
        <source>Total price</source>
        <translation>总价</translation>
    </message>
    <message>
        <source>Sale time</source>
        <translation>销售时间</translation>
    </message>
    <message>
        <source>Daily settlement</source>
        <translation>日结</translation>
    </message>
    <message>
        <source>Rebate(%)</source>
        <translation>折扣(%)</translation>
    </message>
    <message>
        <source>Quantity</source>
        <translation>数量</translation>
    </message>
    <message>
        <source>Clerk</source>
        <translation>操作员</translation>
    </message>
    <message>
        <source>Ticket NO.</source>
        <translation>小票号</translation>
    </message>
</context>
<context>
    <name>Scalefunsetting</name>
    <message>
        <source>Scale set function</source>
        <translation>秤功能设置</translation>
    </message>
    <message>
        <source>Basic setting1</source>
        <translation>基本设置1</translation>
    </message>
    <message>
        <source>Basic setting2</source>
        <translation>基本设置2</translation>
    </message>
    <message>
        <source>Advanced function</source>
        <translation>高级功能</translation>
    </message>
    <message>
        <source>Weight unit</source>
        <translation>重量单位</translation>
    </message>
    <message>
        <source>Custom barcode</source>
        <translation>自定义条码</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>安全</translation>
    </message>
    <message>
        <source>Paper type</source>
        <translation>纸张类型</translation>
    </message>
    <message>
        <source>Label paper</source>
        <translation>标签纸</translation>
    </message>
    <message>
        <source>---------</source>
        <translation>---------</translation>
    </message>
    <message>
        <source>Receipt paper</source>
        <translation>小票纸</translation>
    </message>
    <message>
        <source>Date format</source>
        <translation>日期格式</translation>
    </message>
    <message>
        <source>DDMMYY</source>
        <translation>DDMMYY</translation>
    </message>
    <message>
        <source>MMDDYY</source>
        <translation>MMDDYY</translation>
    </message>
    <message>
        <source>YYMMDD</source>
        <translation>YYMMDD</translation>
    </message>
    <message>
        <source>Default Label</source>
        <translation>默认标签</translation>
    </message>
    <message>
        <source>A0</source>
        <translation>A0</translation>
    </message>
    <message>
        <source>A1</source>
        <translation>A1</translation>
    </message>
    <message>
        <source>B0</source>
        <translation>B0</translation>
    </message>
    <message>
        <source>B1</source>
        <translation>B1</translation>
    </message>
    <message>
        <source>C0</source>
        <translation>C0</translation>
    </message>
    <message>
        <source>C1</source>
        <translation>C1</translation>
    </message>
    <message>
        <source>D0</source>
        <translation>D0</translation>
    </message>
    <message>
        <source>D1</source>
        <translation>D1</translation>
    </message>
    <message>
        <source>E0</source>
        <translation>E0</translation>
    </message>
    <message>
        <source>E1</source>
        <translation>E1</translation>
    </message>
    <message>
        <source>Decimal Digits</source>
        <translation>小数位数</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>0.0</source>
        <translation>0.0</translation>
    </message>
    <message>
        <source>0.00</source>
        <translation>0.00</translation>
    </message>
    <message>
        <source>0.000</source>
        <translation>0.000</translation>
    </message>
    <message>
        <source>Package torlance</source>
        <translation>包装公差</translation>
    </message>
    <message>
        <source>Year format</source>
        <translation>年份格式</translation>
    </message>
    <message>
        <source>YY</source>
        <translation>YY</translation>
    </message>
    <message>
        <source>YYYY</source>
        <translation>YYYY</translation>
    </message>
    <message>
        <source>Barcode type</source>
        <translation>条码类型</translation>
    </message>
    <message>
        <source>Total price precision</source>
        <translation>总价精度</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>N.N0</source>
        <translation>N.N0</translation>
    </message>
    <message>
        <source>N.NN</source>
        <translation>N.NN</translation>
    </message>
    <message>
        <source>N.N</source>
        <translation>N.N</translation>
    </message>
    <message>
        <source>N.0</source>
        <translation>N.0</translation>
    </message>
    <message>
        <source>N.NN0</source>
        <translation>N.NN0</translation>
    </message>
    <message>
        <source>N.00</source>
        <translation>N.00</translation>
    </message>
    <message>
        <source>Rounding</source>
        <translation>舍入方式</translation>
    </message>
    <message>
        <source>Barcode print method</source>
        <translation>条码打印方式</translation>
    </message>
    <message>
        <source>Width int 2/5</source>
        <translation>宽交叉25码</translation>
    </message>
    <message>
        <source>Narrow int 2/5</source>
        <translation>窄交叉25码</translation>
    </message>
    <message>
        <source>Ean128</source>
        <translation>Ean128</translation>
    </message>
    <message>
        <source>Narrow Ean128</source>
        <translation>窄Ean128</translation>
    </message>
    <message>
        <source>GS128</source>
        <translation>GS128</translation>
    </message>
    <message>
        <source>code39</source>
        <translation>code39</translation>
    </message>
    <message>
        <source>upc-A</source>
        <translation>upc-A</translation>
    </message>
    <message>
        <source>upc-E</source>
        <translation>upc-E</translation>
    </message>
    <message>
        <source>Message 1</source>
        <translation>信息1</translation>
    </message>
    <message>
        <source>Message 2</source>
        <translation>信息2</translation>
    </message>
    <message>
        <source>Copies</source>
        <translation>打印份数</translation>
    </message>
    <message>
        <source>Hardware option</source>
        <translation>硬件选项</translation>
    </message>
    <message>
        <source>Long screen, old keyboard, exit and print</source>
        <translation>长屏，旧键盘，退出并打印</translation>
    </message>
    <message>
        <source>Long screen, old keyboard, not exit</source>
        <translation>长屏，旧键盘，不退出</translation>
    </message>
    <message>
        <source>Long screen, new keyboard, exit and print</source>
        <translation>长屏，新键盘，退出并打印</translation>
    </message>
    <message>
        <source>Long screen, new keyboard, not Exit</source>
        <translation>长屏，新键盘，不退出</translation>
    </message>
    <message>
        <source>Square Screen, old Keyboard, exit and print</source>
        <translation>方屏，旧键盘，退出并打印</translation>
    </message>
    <message>
        <source>Square screen, old keyboard, not exit</source>
        <translation>方屏，旧键盘，不退出</translation>
    </message>
    <message>
        <source>Square screen, new keyboard, exit and print</source>
        <translation>方屏，新键盘，退出并打印</translation>
    </message>
    <message>
        <source>Square screen, new keyboard, not exit</source>
        <translation>方屏，新键盘，不退出</translation>
    </message>
    <message>
        <source>Backlight brightness  level</source>
        <translation>背光亮度等级</translation>
    </message>
    <message>
        <source>Allow print zero weight</source>
        <translation>零重量打印</translation>
    </message>
    <message>
        <source>Manual print</source>
        <translation>手动打印</translation>
    </message>
    <message>
        <source>No print</source>
        <translation>不打印</translation>
    </message>
    <message>
        <source>Auto print</source>
        <translation>自动打印</translation>
    </message>
    <message>
        <source>Sleep time(Minute)</source>
        <translation>休眠时间(分钟)</translation>
    </message>
    <message>
        <source>Ticket &amp;&amp; PLU name align type</source>
        <translation>小票和PLU名称对齐方式</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>左对齐</translation>
    </message>
    <message>
        <source>Middle</source>
        <translation>居中</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>右对齐</translation>
    </message>
    <message>
        <source>Enable by-weight &amp;&amp; by-piece label type</source>
        <translation>启用计重和计件标签类型</translation>
    </message>
    <message>
        <source>Enable by-weight &amp;&amp; by-piece barcode type</source>
        <translation>启用计重和计件条码类型</translation>
    </message>
    <message>
        <source>All weighing barcode type</source>
        <translation>计重条码类型</translation>
    </message>
    <message>
        <source>All by-piece barcode type </source>
        <translation>计件条码类型</translation>
    </message>
    <message>
        <source>All free sale PLU Department No</source>
        <translation>自由销售PLU部门号</translation>
    </message>
    <message>
        <source>All free sale PLU barcode type</source>
        <translation>自由销售PLU条码类型</translation>
    </message>
    <message>
        <source>Bar Decimal Digits</source>
        <translation>条码小数位数</translation>
    </message>
    <message>
        <source>Enable by Discount label type</source>
        <translation>启用折扣标签类型</translation>
    </message>
    <message>
        <source>折扣前單價</source>
        <translation>折扣前单价</translation>
    </message>
    <message>
        <source>普通</source>
        <translation>普通</translation>
    </message>
    <message>
        <source>列印刪除標識</source>
        <translation>打印删除线</translation>
    </message>
    <message>
        <source>列印‘原價’前綴</source>
        <translation>打印“原价”前缀</translation>
    </message>
    <message>
        <source>列印刪除標識和‘原價’前綴</source>
        <translation>打印删除线和“原价”前缀</translation>
    </message>
    <message>
        <source>LfCode Print Length</source>
        <translation>生鲜码打印长度</translation>
    </message>
    <message>
        <source>QR code option of WEIGHT/PCS </source>
        <translation>二维码计重/计件选项</translation>
    </message>
    <message>
        <source>0/1</source>
        <translation>0/1</translation>
    </message>
    <message>
        <source>W/P</source>
        <translation>W/P</translation>
    </message>
    <message>
        <source>Sale date adjust</source>
        <translation>销售日期调整</translation>
    </message>
    <message>
        <source>Free sales PLU by-piece Dept</source>
        <translation>自由销售计件PLU部门</translation>
    </message>
    <message>
        <source>Voice settings</source>
        <translation>语音设置</translation>
    </message>
    <message>
        <source>All by-weight label type</source>
        <translation>计重标签类型</translation>
    </message>
    <message>
        <source>All by piece label type </source>
        <translation>计件标签类型</translation>
    </message>
    <message>
        <source>All Discount labeltype</source>
        <translation>折扣标签类型</translation>
    </message>
    <message>
        <source>Print weight unit of unit price</source>
        <translation>打印单价的重量单位</translation>
    </message>
    <message>
        <source>Print background</source>
        <translation>打印背景</translation>
    </message>
    <message>
        <source>Print discount mark line</source>
        <translation>打印折扣标记线</translation>
    </message>
    <message>
        <source>Use extended hotkey</source>
        <translation>使用扩展快捷键</translation>
    </message>
    <message>
        <source>Print quantity</source>
        <translation>打印数量</translation>
    </message>
    <message>
        <source>Print time</source>
        <translation>打印时间</translation>
    </message>
    <message>
        <source>Auto adjust PLU name</source>
        <translation>自动调整PLU名称</translation>
    </message>
    <message>
        <source>Print weight unit of weight</source>
        <translation>打印重量的单位</translation>
    </message>
    <message>
        <source>Lock price</source>
        <translation>锁定单价</translation>
    </message>
    <message>
        <source>Use original price in barcode</source>
        <translation>条码中使用原价</translation>
    </message>
    <message>
        <source>Use new shelf time mode</source>
        <translation>使用新保质期模式</translation>
    </message>
    <message>
        <source>Anti-wind</source>
        <translation>防风</translation>
    </message>
    <message>
        <source>Use message 2</source>
        <translation>使用信息2</translation>
    </message>
    <message>
        <source>Total price discount</source>
        <translation>总价折扣</translation>
    </message>
    <message>
        <source>No print EAN-13 barcode</source>
        <translation>不打印EAN-13条码</translation>
    </message>
    <message>
        <source>No print after price change</source>
        <translation>改价后不打印</translation>
    </message>
    <message>
        <source>Use extended shelf time</source>
        <translation>使用扩展保质期</translation>
    </message>
    <message>
        <source>Power-on paper picking detect by default </source>
        <translation>开机默认检测取纸</translation>
    </message>
    <message>
        <source>Allow print zero price</source>
        <translation>允许打印零单价</translation>
    </message>
    <message>
        <source>show unit in total price &amp;&amp; unit price column</source>
        <translation>总价和单价栏显示单位</translation>
    </message>
    <message>
        <source>power-on auto print by default</source>
        <translation>开机默认自动打印</translation>
    </message>
    <message>
        <source>Long press [Price] to enable permanently change price</source>
        <translation>长按[单价]键启用永久改价</translation>
    </message>
    <message>
        <source>Simultaneously print the unit price in jin</source>
        <translation>同时打印每斤单价</translation>
    </message>
    <message>
        <source>Close permanently change price</source>
        <translation>关闭永久改价</translation>
    </message>
    <message>
        <source>Close allow specify total Sales</source>
        <translation>关闭指定总价销售</translation>
    </message>
    <message>
        <source>Close print zero weight price label </source>
        <translation>关闭零重量单价标签打印</translation>
    </message>
    <message>
        <source>Send the weight data from Serial port</source>
        <translation>从串口发送重量数据</translation>
    </message>
    <message>
        <source>Update with computer time</source>
        <translation>与电脑时间同步</translation>
    </message>
    <message>
        <source>close print price Prefix on label</source>
        <translation>关闭标签单价前缀打印</translation>
    </message>
    <message>
        <source>Press Number + Total price and print</source>
        <translation>按数字+总价键并打印</translation>
    </message>
    <message>
        <source>No gap label</source>
        <translation>无间隙标签</translation>
    </message>
    <message>
        <source>Label print month in English abbreviations </source>
        <translation>标签月份打印英文缩写</translation>
    </message>
    <message>
        <source>Price by auto transformation from KG to 500g</source>
        <translation>单价自动由千克换算为500克</translation>
    </message>
    <message>
        <source>Print custom ticket content</source>
        <translation>打印自定义小票内容</translation>
    </message>
    <message>
        <source>100 times the weight in the barcode</source>
        <translation>条码中重量乘100</translation>
    </message>
    <message>
        <source>Turn off the function of  ticket accumulation</source>
        <translation>关闭小票累计功能</translation>
    </message>
    <message>
        <source>Turn off display time</source>
        <translation>关闭时间显示</translation>
    </message>
    <message>
        <source>No Round</source>
        <translation>不舍入</translation>
    </message>
    <message>
        <source>Turn off return to zero check</source>
        <translation>关闭回零检查</translation>
    </message>
    <message>
        <source>Send the weight data from Ethernet port</source>
        <translation>从网口发送重量数据</translation>
    </message>
    <message>
        <source>Turn on the Floating clerk function</source>
        <translation>开启浮动操作员功能</translation>
    </message>
    <message>
        <source>Print original price</source>
        <translation>打印原价</translation>
    </message>
    <message>
        <source>Discount PLU belongs to Department</source>
        <translation>折扣PLU归属部门</translation>
    </message>
    <message>
        <source>Print speed:</source>
        <translation>打印速度:</translation>
    </message>
    <message>
        <source>*Paper exit position fine-tune</source>
        <translation>*出纸位置微调</translation>
    </message>
    <message>
        <source>Align paper</source>
        <translation>对齐纸张</translation>
    </message>
    <message>
        <source>Print direction</source>
        <translation>打印方向</translation>
    </message>
    <message>
        <source>90</source>
        <translation>90</translation>
    </message>
    <message>
        <source>180</source>
        <translation>180</translation>
    </message>
    <message>
        <source>270</source>
        <translation>270</translation>
    </message>
    <message>
        <source>Account type</source>
        <translation>结算方式</translation>
    </message>
    <message>
        <source>Total price</source>
        <translation>总价</translation>
    </message>
    <message>
        <source>Total weight</source>
        <translation>总重量</translation>
    </message>
    <message>
        <source>quantity</source>
        <translation>数量</translation>
    </message>
    <message>
        <source>*Horizontal offset</source>
        <translation>*水平偏移</translation>
    </message>
    <message>
        <source>Printing density</source>
        <translation>打印浓度</translation>
    </message>
    <message>
        <source>g</source>
        <translation>g</translation>
    </message>
    <message>
        <source>10g</source>
        <translation>10g</translation>
    </message>
    <message>
        <source>100g</source>
        <translation>100g</translation>
    </message>
    <message>
        <source>kg</source>
        <translation>kg</translation>
    </message>
    <message>
        <source>oz</source>
        <translation>oz</translation>
    </message>
    <message>
        <source>lb</source>
        <translation>lb</translation>
    </message>
    <message>
        <source>50g</source>
        <translation>50g</translation>
    </message>
    <message>
        <source>500g</source>
        <translation>500g</translation>
    </message>
    <message>
        <source>600g</source>
        <translation>600g</translation>
    </message>
    <message>
        <source>pcs(g)</source>
        <translation>pcs(g)</translation>
    </message>
    <message>
        <source>pcs(kg)</source>
        <translation>pcs(kg)</translation>
    </message>
    <message>
        <source>pcs(oz)</source>
        <translation>pcs(oz)</translation>
    </message>
    <message>
        <source>pcs(lb)</source>
        <translation>pcs(lb)</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>格式</translation>
    </message>
    <message>
        <source>Weight/Quantity Decimals</source>
        <translation>重量/数量小数位</translation>
    </message>
    <message>
        <source>Barcode 99 format</source>
        <translation>条码99格式</translation>
    </message>
    <message>
        <source>Barcode 101 format</source>
        <translation>条码101格式</translation>
    </message>
    <message>
        <source>Barcode 102 format</source>
        <translation>条码102格式</translation>
    </message>
    <message>
        <source>Barcode 103 format</source>
        <translation>条码103格式</translation>
    </message>
    <message>
        <source>Barcode 104 format</source>
        <translation>条码104格式</translation>
    </message>
    <message>
        <source>Barcode 105 format</source>
        <translation>条码105格式</translation>
    </message>
    <message>
        <source>Barcode 106 format</source>
        <translation>条码106格式</translation>
    </message>
    <message>
        <source>Barcode 107 format</source>
        <translation>条码107格式</translation>
    </message>
    <message>
        <source>Barcode 108 format</source>
        <translation>条码108格式</translation>
    </message>
    <message>
        <source>Barcode 109 format</source>
        <translation>条码109格式</translation>
    </message>
    <message>
        <source>Barcode 110 format</source>
        <translation>条码110格式</translation>
    </message>
    <message>
        <source>Barcode 111 format</source>
        <translation>条码111格式</translation>
    </message>
    <message>
        <source>Barcode 112 format</source>
        <translation>条码112格式</translation>
    </message>
    <message>
        <source>Barcode 113 format</source>
        <translation>条码113格式</translation>
    </message>
    <message>
        <source>Barcode 114 format</source>
        <translation>条码114格式</translation>
    </message>
    <message>
        <source>Barcode 115 format</source>
        <translation>条码115格式</translation>
    </message>
    <message>
        <source>Barcode 116 format</source>
        <translation>条码116格式</translation>
    </message>
    <message>
        <source>Barcode 117 format</source>
        <translation>条码117格式</translation>
    </message>
    <message>
        <source>Barcode 118 format</source>
        <translation>条码118格式</translation>
    </message>
    <message>
        <source>0..9: Constant (3)</source>
        <translation>0..9：常量(3)</translation>
    </message>
    <message>
        <source>color: rgb(255, 0, 0);</source>
        <translation>color: rgb(255, 0, 0);</translation>
    </message>
    <message>
        <source>R: Rebate (2)</source>
        <translation>R：折扣(2)</translation>
    </message>
    <message>
        <source>J: Check 2(1)</source>
        <translation>J：校验位2(1)</translation>
    </message>
    <message>
        <source>Y:Pkg.Date(13YYMMDD)</source>
        <translation>Y：包装日期(13YYMMDD)</translation>
    </message>
    <message>
        <source>U: Unit Price (7)</source>
        <translation>U：单价(7)</translation>
    </message>
    <message>
        <source>C: Check (1)</source>
        <translation>C：校验位(1)</translation>
    </message>
    <message>
        <source>B:93IIIII(1)</source>
        <translation>B:93IIIII(1)</translation>
    </message>
    <message>
        <source>T:PT(5)</source>
        <translation>T：皮重(5)</translation>
    </message>
    <message>
        <source>W: Weight or Quantity (6)</source>
        <translation>W：重量或数量(6)</translation>
    </message>
    <message>
        <source>D: Department (3)</source>
        <translation>D：部门(3)</translation>
    </message>
    <message>
        <source>#,&amp;,$,€,%,@,+ ,(2)</source>
        <translation>#,&amp;,$,€,%,@,+ ,(2)</translation>
    </message>
    <message>
        <source>A:3103WWW.WWW (1)</source>
        <translation>A:3103WWW.WWW (1)</translation>
    </message>
    <message>
        <source>I: Code (10)</source>
        <translation>I：编码(10)</translation>
    </message>
    <message>
        <source>L: LF Code (6)</source>
        <translation>L：生鲜码(6)</translation>
    </message>
    <message>
        <source>P: Total Price (7)</source>
        <translation>P：总价(7)</translation>
    </message>
    <message>
        <source>E:DD</source>
        <translation>E:DD</translation>
    </message>
    <message>
        <source>F:MMDD</source>
        <translation>F:MMDD</translation>
    </message>
    <message>
        <source>G:YYMMDD</source>
        <translation>G:YYMMDD</translation>
    </message>
    <message>
        <source>H:LF Code (Fixed 13 bit)</source>
        <translation>H：生鲜码(固定13位)</translation>
    </message>
    <message>
        <source>K:Weight (Fixed 8 bit)</source>
        <translation>K：重量(固定8位)</translation>
    </message>
    <message>
        <source>[A..Z]</source>
        <translation>[A..Z]</translation>
    </message>
    <message>
        <source>N:Total price before TAX (7)</source>
        <translation>N：税前总价(7)</translation>
    </message>
    <message>
        <source>M:Unit price before TAX (7) </source>
        <translation>M：税前单价(7)</translation>
    </message>
    <message>
        <source>Q:Prod.Date(11YYMMDD)</source>
        <translation>Q：生产日期(11YYMMDD)</translation>
    </message>
    <message>
        <source>S:Best Before Date(15YYMMDD)</source>
        <translation>S：最佳食用日期(15YYMMDD)</translation>
    </message>
    <message>
        <source>V:Expiration Date(17YYMMDD)</source>
        <translation>V：到期日期(17YYMMDD)</translation>
    </message>
    <message>
        <source>O:RFOS</source>
        <translation>O:RFOS</translation>
    </message>
    <message>
        <source>X:Shelf time</source>
        <translation>X：保质期</translation>
    </message>
    <message>
        <source>Enable lock</source>
        <translation>启用锁定</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Lock system function</source>
        <translation>锁定系统功能</translation>
    </message>
    <message>
        <source>Lock account function</source>
        <translation>锁定结算功能</translation>
    </message>
    <message>
        <source>Lock PLU button</source>
        <translation>锁定PLU键</translation>
    </message>
    <message>
        <source>Lock discount button</source>
        <translation>锁定折扣键</translation>
    </message>
    <message>
        <source>Lock change price button</source>
        <translation>锁定改价键</translation>
    </message>
    <message>
        <source>Lock tare button</source>
        <translation>锁定去皮键</translation>
    </message>
    <message>
        <source>only hotkeys can be used</source>
        <translation>只能使用快捷键</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>导入</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>上传</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>恢复默认</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Generate bin file</source>
        <translation>生成bin文件</translation>
    </message>
    <message>
        <source>The length of [%1] can not be greater than %2</source>
        <translation>[%1]的长度不能大于%2</translation>
    </message>
    <message>
        <source>The number of fields in the current barcode format [%1] cannot be greater than [%2],Note: 0..9 each bit counts as one field, and the others are consecutively counted as one</source>
        <translation>当前条码格式[%1]的字段数不能大于[%2]。注：0..9每位计为一个字段，其他字符连续相同的计为一个字段</translation>
    </message>
    <message>
        <source>1: 2.445 gives 2.5, 2.444 gives 2.4
2-4: reserved
5: 2.45 gives 2.5, 2.44 gives 2.4
6: 2.46 gives 2.5, 2.45 gives 2.4
7: 2.47 gives 2.5, 2.46 gives 2.4
8: 2.48 gives 2.5, 2.47 gives 2.4
9: 2.49 gives 2.5, 2.48 gives 2.4
10: All round off
11: 1.00-1.24 gives 1.00, 1.25-1.74 gives 1.50, 1.75-2.0 gives 2.00
12-19: 2.4X gives 2.5 (X is the mode minus 10)
20: 2.41 gives 2.5</source>
        <translation>1：2.445取2.5，2.444取2.4
2-4：保留
5：2.45取2.5，2.44取2.4
6：2.46取2.5，2.45取2.4
7：2.47取2.5，2.46取2.4
8：2.48取2.5，2.47取2.4
9：2.49取2.5，2.48取2.4
10：全部舍去
11：1.00-1.24取1.00，1.25-1.74取1.50，1.75-2.0取2.00
12-19：2.4X取2.5(X为模式减10)
20：2.41取2.5</translation>
    </message>
    <message>
        <source>Free sales PLU by-weight Dept</source>
        <translation>自由销售计重PLU部门</translation>
    </message>
    <message>
        <source>Free sales PLU by-weight Dept and Free sales PLU by-piece Dept cannot be the same</source>
        <translation>自由销售计重PLU部门与计件PLU部门不能相同</translation>
    </message>
    <message>
        <source>ini File</source>
        <translation>ini文件</translation>
    </message>
    <message>
        <source>VKT500 Files (*.cfg)</source>
        <translation>VKT500文件 (*.cfg)</translation>
    </message>
    <message>
        <source>ini Files(*.cfg *.ini);;All File(*.*)</source>
        <translation>ini文件(*.cfg *.ini);;所有文件(*.*)</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>保存文件</translation>
    </message>
    <message>
        <source>bin Files (*.bin)</source>
        <translation>bin文件 (*.bin)</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Save File Error</source>
        <translation>保存文件出错</translation>
    </message>
    <message>
        <source>Open File Error</source>
        <translation>打开文件出错</translation>
    </message>
</context>
<context>
    <name>SetProductKeySNDialog</name>
    <message>
        <source>Download the product key information</source>
        <translation>下载产品密钥信息</translation>
    </message>
    <message>
        <source>Product Key</source>
        <translation>产品密钥</translation>
    </message>
    <message>
        <source>Product SN </source>
        <translation>产品序列号</translation>
    </message>
    <message>
        <source>Device Secret</source>
        <translation>设备密钥</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>&lt;%1&gt;Cannot be empty</source>
        <translation>&lt;%1&gt;不能为空</translation>
    </message>
</context>
<context>
    <name>SetpwdDialog</name>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Old Password:</source>
        <translation>旧密码:</translation>
    </message>
    <message>
        <source>new Password:</source>
        <translation>新密码:</translation>
    </message>
    <message>
        <source>confirm Password:</source>
        <translation>确认密码:</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Old password cannot be empty</source>
        <translation>旧密码不能为空</translation>
    </message>
    <message>
        <source>wrong old password</source>
        <translation>旧密码错误</translation>
    </message>
    <message>
        <source>New password cannot be empty</source>
        <translation>新密码不能为空</translation>
    </message>
    <message>
        <source> Two inputs are inconsistent</source>
        <translation> 两次输入不一致</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Set successfully</source>
        <translation>设置成功</translation>
    </message>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
    <message>
        <source>Failed to save the password</source>
        <translation>密码保存失败</translation>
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
</context>
<context>
    <name>TextFile</name>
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
    <message>
        <source>%1 cannot be read.</source>
        <translation>%1 无法读取。</translation>
    </message>
    <message>
        <source>%1 is saved as UTF-16, which the scales cannot read. Save it as UTF-8 or in the scales&apos; code page (%2).</source>
        <translation>%1 以UTF-16保存，秤无法读取。请将其另存为UTF-8或秤的代码页（%2）。</translation>
    </message>
</context>
<context>
    <name>UpdateFile</name>
    <message>
        <source>%1 holds no PLU record.</source>
        <translation>%1 中没有PLU记录。</translation>
    </message>
    <message>
        <source>%1 holds no PLU record that the PLU import settings can read. %2</source>
        <translation>%1 中没有可按PLU导入设置读取的PLU记录。%2</translation>
    </message>
    <message>
        <source>%1 is a text file, but the PLU import settings read the update file as a spreadsheet: pick its separator in the PLU import settings.</source>
        <translation>%1 是文本文件，但PLU导入设置把更新文件当作电子表格读取：请在PLU导入设置中选择它的分隔符。</translation>
    </message>
    <message>
        <source>%1 is a workbook, but the PLU import settings read the update file as text: pick the spreadsheet layout in the PLU import settings.</source>
        <translation>%1 是电子表格，但PLU导入设置把更新文件当作文本读取：请在PLU导入设置中选择电子表格格式。</translation>
    </message>
</context>
<context>
    <name>UploadDownDlg</name>
    <message>
        <source>Status:</source>
        <translation>状态:</translation>
    </message>
    <message>
        <source>Current package:</source>
        <translation>当前包:</translation>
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
        <source>Connect</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>Download Data</source>
        <translation>下载数据</translation>
    </message>
    <message>
        <source>Upload Scale Config Infomation</source>
        <translation>上传秤配置信息</translation>
    </message>
    <message>
        <source>Download Scale Config Infomation</source>
        <translation>下载秤配置信息</translation>
    </message>
    <message>
        <source>Download  Vender Password</source>
        <translation>下载收银员密码</translation>
    </message>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>Data Send Fail</source>
        <translation>数据发送失败</translation>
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
    <name>YxCashier_passwordDialog</name>
    <message>
        <source>Cashier password setting</source>
        <translation>收银员密码设置</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>DownLoad</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Password is six digits</source>
        <translation>密码为六位数字</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Save failed</source>
        <translation>保存失败</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>姓名</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
</context>
<context>
    <name>YxCommucationProcess</name>
    <message>
        <source>Data Send Fail</source>
        <translation>数据发送失败</translation>
    </message>
    <message>
        <source>Download Scale Config</source>
        <translation>下载秤配置</translation>
    </message>
    <message>
        <source>Download Scale Config fail</source>
        <translation>下载秤配置失败</translation>
    </message>
    <message>
        <source>Download Scale Config Finsh</source>
        <translation>下载秤配置完成</translation>
    </message>
    <message>
        <source>Upload Scale Config fail</source>
        <translation>上传秤配置失败</translation>
    </message>
    <message>
        <source>Update Firmware fail</source>
        <translation>固件升级失败</translation>
    </message>
    <message>
        <source>Download Label-D1</source>
        <translation>下载标签D1</translation>
    </message>
    <message>
        <source>Download Label-D0</source>
        <translation>下载标签D0</translation>
    </message>
    <message>
        <source>Send Data...</source>
        <translation>正在发送数据...</translation>
    </message>
    <message>
        <source>DownLoad CustomBar Fail</source>
        <translation>下载自定义条码失败</translation>
    </message>
    <message>
        <source>Download Traceability Information Error</source>
        <translation>下载追溯信息出错</translation>
    </message>
    <message>
        <source>Download Message fail</source>
        <translation>下载信息失败</translation>
    </message>
    <message>
        <source>Download Ad Header fail</source>
        <translation>下载广告头失败</translation>
    </message>
    <message>
        <source>Download Ad Tail fail</source>
        <translation>下载广告尾失败</translation>
    </message>
    <message>
        <source>Download Plu Error</source>
        <translation>下载PLU出错</translation>
    </message>
    <message>
        <source>Update PLU Data</source>
        <translation>正在更新PLU数据</translation>
    </message>
    <message>
        <source>Clear PLU data Error</source>
        <translation>清除PLU数据出错</translation>
    </message>
    <message>
        <source>Update MSG Data</source>
        <translation>正在更新信息数据</translation>
    </message>
    <message>
        <source>Update Ad Info Data</source>
        <translation>正在更新广告数据</translation>
    </message>
    <message>
        <source>Update Price fail</source>
        <translation>更新单价失败</translation>
    </message>
    <message>
        <source>Download Hotkey fail</source>
        <translation>下载快捷键失败</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Missing DLL file</source>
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
        <source>Finish</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Product key information</source>
        <translation>产品密钥信息</translation>
    </message>
    <message>
        <source>Unknown job</source>
        <translation>未知任务</translation>
    </message>
    <message>
        <source>The scale is busy with another upload; nothing was taken, try again when it is done</source>
        <translation>秤正在进行另一次上传；未取得任何数据，请在其完成后重试</translation>
    </message>
    <message>
        <source>Upload Scale Data fail: %1</source>
        <translation>上传秤数据失败：%1</translation>
    </message>
    <message>
        <source>the scale library %1 is missing</source>
        <translation>缺少秤通讯库 %1</translation>
    </message>
    <message>
        <source>the serial port %1 cannot be opened</source>
        <translation>无法打开串口 %1</translation>
    </message>
    <message>
        <source>no answer on the serial port %1 at %2 baud within %3 s</source>
        <translation>串口 %1（%2 波特）在 %3 秒内无应答</translation>
    </message>
    <message>
        <source>no answer from %1 port %2 within %3 s</source>
        <translation>%1 端口 %2 在 %3 秒内无应答</translation>
    </message>
    <message>
        <source>the serial port name or baud rate is not valid: %1/%2</source>
        <translation>串口名或波特率无效：%1/%2</translation>
    </message>
    <message>
        <source>the address is not valid: %1</source>
        <translation>地址无效：%1</translation>
    </message>
    <message>
        <source>the scale did not answer within %1 s</source>
        <translation>秤在 %1 秒内未应答</translation>
    </message>
    <message>
        <source>the scale refused: %1</source>
        <translation>秤拒绝：%1</translation>
    </message>
    <message>
        <source>the connection to the scale broke off</source>
        <translation>与秤的连接中断</translation>
    </message>
    <message>
        <source>the scale closed the connection</source>
        <translation>秤关闭了连接</translation>
    </message>
    <message>
        <source>a file of the program directory could not be read or written</source>
        <translation>无法读写程序目录中的文件</translation>
    </message>
    <message>
        <source>the scale library does not carry out this request</source>
        <translation>秤通讯库不支持此请求</translation>
    </message>
    <message>
        <source>the scale library answered %1</source>
        <translation>秤通讯库返回 %1</translation>
    </message>
    <message>
        <source>cancelled by the user</source>
        <translation>已被用户取消</translation>
    </message>
    <message>
        <source>the scale&apos;s PLUs were cleared before the download failed: the scale now holds no PLUs</source>
        <translation>下载失败前秤的 PLU 已被清除：秤上现在没有 PLU</translation>
    </message>
    <message numerus="yes">
        <source>the scale&apos;s PLUs were cleared before the download failed: the scale now holds only the first %n PLU(s) of the file</source>
        <translation>
            <numerusform>下载失败前秤的 PLU 已被清除：秤上现在只有文件中的前 %n 个 PLU</numerusform>
        </translation>
    </message>
    <message>
        <source>the scale is busy with another upload</source>
        <translation>秤正在进行另一次上传</translation>
    </message>
    <message>
        <source>record %1 arrived damaged; nothing was stored, the records stay on the scale for the next upload</source>
        <translation>第 %1 条记录在传输中损坏；未保存任何记录，记录仍留在秤上，等待下次上传</translation>
    </message>
    <message>
        <source>%1 records stored; the wait for the scale&apos;s answer to &quot;upload complete&quot; was cancelled, so whether it marked them delivered is not known: records it sends again will not be stored twice</source>
        <translation>已保存 %1 条记录；等待秤对“上传完成”的应答时已取消，因此不知道秤是否已将其标记为已送达：秤再次发送的记录不会重复保存</translation>
    </message>
    <message>
        <source>%1 records stored; meanwhile the scale had given this connection up as silent and handed them to another connection: they may be stored there as well, and the scale will not send them here again</source>
        <translation>已保存 %1 条记录；其间秤因此连接长时间无响应而将其放弃，并把这些记录交给了另一个连接：那里可能也保存了这些记录，秤不会再向这里发送它们</translation>
    </message>
    <message>
        <source>the scale gave the upload to another connection</source>
        <translation>秤已把这次上传交给了另一个连接</translation>
    </message>
    <message>
        <source>a message from the scale arrived damaged</source>
        <translation>秤发来的消息在传输中损坏</translation>
    </message>
    <message>
        <source>the scale&apos;s answer is longer than the program takes</source>
        <translation>秤的应答超出了程序可接收的长度</translation>
    </message>
    <message>
        <source>the scale sent the same records as the scale at %2 (which tells the same serial number, or none), whose last upload was stored but not confirmed: it may be that scale moved or another one, so nothing was stored and the records stay on the scale. Upload from %2 first; if this is that scale at a new address, take %2 out of the table of scales</source>
        <translation>此秤发来的记录与 %2 处的秤（序列号相同或未告知）上次已保存但未确认的上传相同：可能是那台秤换了地址，也可能是另一台秤，因此未保存任何记录，记录仍留在秤上。请先从 %2 上传；如果这就是那台秤的新地址，请把 %2 从秤表中移除</translation>
    </message>
    <message numerus="yes">
        <source>%n unconfirmed upload(s) kept for more than %1 days forgotten: their scales never sent them again</source>
        <translation>
            <numerusform>已忘记 %n 个保留超过 %1 天仍未确认的上传：其秤再未重新发送</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 records stored; the scale did not mark them delivered, it will send them again and they will not be stored twice</source>
        <translation>已保存 %1 条记录；秤未将其标记为已送达，秤会再次发送，但不会重复保存</translation>
    </message>
    <message>
        <source>%1 records stored; the scale&apos;s answer to &quot;upload complete&quot; did not come, so whether it marked them delivered is not known: records it sends again will not be stored twice</source>
        <translation>已保存 %1 条记录；秤对“上传完成”的应答未到，无法确定秤是否已将其标记为已送达：秤再次发送的记录不会重复保存</translation>
    </message>
    <message>
        <source>nothing was stored; the records stay on the scale for the next upload</source>
        <translation>未保存任何记录；记录仍留在秤上，待下次上传</translation>
    </message>
    <message>
        <source>the sales data base is held by another program; none of the %1 records was stored, they stay on the scale for the next upload</source>
        <translation>销售数据库被其他程序占用；%1 条记录均未保存，记录仍留在秤上，待下次上传</translation>
    </message>
    <message>
        <source>the sales data base did not take the %1 records; nothing was stored, they stay on the scale for the next upload</source>
        <translation>销售数据库未能写入这 %1 条记录；未保存任何记录，记录仍留在秤上，待下次上传</translation>
    </message>
</context>
<context>
    <name>YxCommunicationConfig</name>
    <message>
        <source>Communication Config</source>
        <translation>通讯设置</translation>
    </message>
    <message>
        <source>Communication Mode</source>
        <translation>通讯方式</translation>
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
        <source>BaudRate:</source>
        <translation>波特率:</translation>
    </message>
    <message>
        <source>Scale No./IP Address</source>
        <translation>秤号/IP地址</translation>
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
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Serial port not recognized</source>
        <translation>未识别到串口</translation>
    </message>
    <message>
        <source>Please input the correct IP adress</source>
        <translation>请输入正确的IP地址</translation>
    </message>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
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
        <source>192.168.1.100</source>
        <translation>192.168.1.100</translation>
    </message>
    <message>
        <source>%1 (not present)</source>
        <translation>%1 (不存在)</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Communication End</source>
        <translation>通讯结束</translation>
    </message>
    <message>
        <source>No scale connection is available here: the job was not run</source>
        <translation>此处没有可用的秤连接：任务未执行</translation>
    </message>
</context>
<context>
    <name>YxCreateFontDialog</name>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
    <message>
        <source>Status:</source>
        <translation>状态:</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>文本</translation>
    </message>
    <message>
        <source>Current package:</source>
        <translation>当前包:</translation>
    </message>
    <message>
        <source>Total package:</source>
        <translation>总包数:</translation>
    </message>
    <message>
        <source>Create Font</source>
        <translation>生成字库</translation>
    </message>
</context>
<context>
    <name>YxDataImportDialog</name>
    <message>
        <source>Data Import</source>
        <translation>数据导入</translation>
    </message>
    <message>
        <source>Project Name</source>
        <translation>项目名称</translation>
    </message>
    <message>
        <source>color: rgb(0, 85, 255);</source>
        <translation>color: rgb(0, 85, 255);</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>长度</translation>
    </message>
    <message>
        <source>HotKey</source>
        <translation>快捷键</translation>
    </message>
    <message>
        <source>Plu Name</source>
        <translation>PLU名称</translation>
    </message>
    <message>
        <source>LFCode</source>
        <translation>生鲜码</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>编码</translation>
    </message>
    <message>
        <source>Barcode Type</source>
        <translation>条码类型</translation>
    </message>
    <message>
        <source>Unit Price</source>
        <translation>单价</translation>
    </message>
    <message>
        <source>Unit Weight</source>
        <translation>重量单位</translation>
    </message>
    <message>
        <source>Fixed unit</source>
        <translation>固定单位</translation>
    </message>
    <message>
        <source>Department</source>
        <translation>部门</translation>
    </message>
    <message>
        <source>PT Weight</source>
        <translation>皮重</translation>
    </message>
    <message>
        <source>Shelf Time</source>
        <translation>保质期</translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation>公差</translation>
    </message>
    <message>
        <source>Lable Type</source>
        <translation>标签类型</translation>
    </message>
    <message>
        <source>Pakage weight</source>
        <translation>包装重量</translation>
    </message>
    <message>
        <source>Package type</source>
        <translation>包装类型</translation>
    </message>
    <message>
        <source>Plu Name 2</source>
        <translation>PLU名称2</translation>
    </message>
    <message>
        <source>Price change forbidden</source>
        <translation>禁止改价</translation>
    </message>
    <message>
        <source>Discounted price</source>
        <translation>折后价</translation>
    </message>
    <message>
        <source>VAT%</source>
        <translation>VAT%</translation>
    </message>
    <message>
        <source>MFG date</source>
        <translation>生产日期</translation>
    </message>
    <message>
        <source>Price mode</source>
        <translation>计价方式</translation>
    </message>
    <message>
        <source>Sale mode</source>
        <translation>销售方式</translation>
    </message>
    <message>
        <source>Min Weight</source>
        <translation>最小重量</translation>
    </message>
    <message>
        <source>Max Weight</source>
        <translation>最大重量</translation>
    </message>
    <message>
        <source>MRP</source>
        <translation>MRP</translation>
    </message>
    <message>
        <source>Tax type</source>
        <translation>税种</translation>
    </message>
    <message>
        <source>*</source>
        <translation>*</translation>
    </message>
    <message>
        <source>color: rgb(255, 0, 0);</source>
        <translation>color: rgb(255, 0, 0);</translation>
    </message>
    <message>
        <source>0: Normal     1:Fixed Weight  2:Fixed Price 
3:Both Fixed  4:QR Code       5:PT</source>
        <translation>0：普通    1：定重    2：定价
3：定重定价  4：二维码  5：皮重</translation>
    </message>
    <message>
        <source>Please determine the format,and save,and then import</source>
        <translation>请先确定格式并保存，然后导入</translation>
    </message>
    <message>
        <source>Separator</source>
        <translation>分隔符</translation>
    </message>
    <message>
        <source>First line is title</source>
        <translation>首行为标题</translation>
    </message>
    <message>
        <source>Multiplied By 100 when importing</source>
        <translation>导入时乘以100</translation>
    </message>
    <message>
        <source>Multiplied By 1000 when importing</source>
        <translation>导入时乘以1000</translation>
    </message>
    <message>
        <source>Unit value setting</source>
        <translation>单位值设置</translation>
    </message>
    <message>
        <source>Label Type value setting</source>
        <translation>标签类型值设置</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Instructions</source>
        <translation>说明</translation>
    </message>
    <message>
        <source>Comma|&quot;,&quot;</source>
        <translation>逗号|&quot;,&quot;</translation>
    </message>
    <message>
        <source>Tabs|TAB</source>
        <translation>制表符|TAB</translation>
    </message>
    <message>
        <source>Semicolon|&quot;;&quot;</source>
        <translation>分号|&quot;;&quot;</translation>
    </message>
    <message>
        <source>Space|spcace (&quot; &quot;)</source>
        <translation>空格|(&quot; &quot;)</translation>
    </message>
    <message>
        <source>No delimiter</source>
        <translation>无分隔符</translation>
    </message>
    <message>
        <source>Customize</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>Excel</source>
        <translation>Excel</translation>
    </message>
    <message>
        <source>Plu Name is not NULL</source>
        <translation>PLU名称不能为空</translation>
    </message>
    <message>
        <source>LFCode is not NULL</source>
        <translation>生鲜码不能为空</translation>
    </message>
    <message>
        <source>Custom separator can&apos;t be empty</source>
        <translation>自定义分隔符不能为空</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
</context>
<context>
    <name>YxDownloadDataSelectDlg</name>
    <message>
        <source>Download Data</source>
        <translation>下载数据</translation>
    </message>
    <message>
        <source>PLU</source>
        <translation>PLU</translation>
    </message>
    <message>
        <source>Label-D0</source>
        <translation>标签D0</translation>
    </message>
    <message>
        <source>Label-D1</source>
        <translation>标签D1</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Function set</source>
        <translation>功能设置</translation>
    </message>
    <message>
        <source>Single-byte font(eg.English)</source>
        <translation>单字节字库(如英文)</translation>
    </message>
    <message>
        <source>Double-byte font(eg.Chinese)-LFZK</source>
        <translation>双字节字库(如中文)-LFZK</translation>
    </message>
    <message>
        <source>User weight unit</source>
        <translation>自定义重量单位</translation>
    </message>
    <message>
        <source>Enter mode</source>
        <translation>输入法</translation>
    </message>
    <message>
        <source>Exchange rate setting</source>
        <translation>汇率设置</translation>
    </message>
    <message>
        <source>Factory parameter setting</source>
        <translation>出厂参数设置</translation>
    </message>
    <message>
        <source>Store Name</source>
        <translation>店名</translation>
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
        <source>Serial Number</source>
        <translation>序列号</translation>
    </message>
    <message>
        <source>AI label files</source>
        <translation>AI标签文件</translation>
    </message>
</context>
<context>
    <name>YxLabelTypesetdialog</name>
    <message>
        <source>Label Type value setting</source>
        <translation>标签类型值设置</translation>
    </message>
    <message>
        <source>Label Type</source>
        <translation>标签类型</translation>
    </message>
    <message>
        <source>Label Type value of import</source>
        <translation>导入的标签类型值</translation>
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
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Value cannot be repeated</source>
        <translation>值不能重复</translation>
    </message>
</context>
<context>
    <name>YxSetHotKey</name>
    <message>
        <source>Import PLU HotKey</source>
        <translation>导入PLU快捷键</translation>
    </message>
    <message>
        <source>Property</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>page1</source>
        <translation>第1页</translation>
    </message>
    <message>
        <source>Name   </source>
        <translation>名称</translation>
    </message>
    <message>
        <source>border:1px solid black</source>
        <translation>border:1px solid black</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>LF Code            </source>
        <translation>生鲜码</translation>
    </message>
    <message>
        <source>Unit price</source>
        <translation>单价</translation>
    </message>
    <message>
        <source>Font              </source>
        <translation>字体</translation>
    </message>
    <message>
        <source>WELCOME</source>
        <translation>欢迎</translation>
    </message>
    <message>
        <source>page2</source>
        <translation>第2页</translation>
    </message>
    <message>
        <source>Key Auto Sort</source>
        <translation>按键自动排序</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Print preview</source>
        <translation>打印预览</translation>
    </message>
    <message>
        <source>close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>font set</source>
        <translation>字体设置</translation>
    </message>
    <message>
        <source>load plu</source>
        <translation>加载PLU</translation>
    </message>
    <message>
        <source>background set</source>
        <translation>背景设置</translation>
    </message>
    <message>
        <source>clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>full page</source>
        <translation>整页</translation>
    </message>
    <message>
        <source>show price</source>
        <translation>显示单价</translation>
    </message>
    <message>
        <source>import picture</source>
        <translation>导入图片</translation>
    </message>
    <message>
        <source>cancel picture</source>
        <translation>取消图片</translation>
    </message>
    <message>
        <source>use page2</source>
        <translation>使用第2页</translation>
    </message>
    <message>
        <source>cancel page2</source>
        <translation>取消第2页</translation>
    </message>
    <message>
        <source>checkall(Ctrl+A)</source>
        <translation>全选(Ctrl+A)</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Create File fail</source>
        <translation>创建文件失败</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>save hotkey File success.</source>
        <translation>快捷键文件保存成功。</translation>
    </message>
    <message>
        <source>select</source>
        <translation>选择</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>*.bmp *.jpg *.pbm *.pgm *.png *.ppm *.xbm *.xpm);;All files (*.*)</source>
        <translation>*.bmp *.jpg *.pbm *.pgm *.png *.ppm *.xbm *.xpm);;所有文件 (*.*)</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>保存文件</translation>
    </message>
    <message>
        <source>Hot Key Files (*.Hotk)</source>
        <translation>快捷键文件 (*.Hotk)</translation>
    </message>
    <message>
        <source>Background color</source>
        <translation>背景颜色</translation>
    </message>
    <message>
        <source>Open File Error</source>
        <translation>打开文件出错</translation>
    </message>
    <message>
        <source>Do you want to save your changes?</source>
        <translation>是否保存修改？</translation>
    </message>
</context>
<context>
    <name>YxWeightUnitSetDialog</name>
    <message>
        <source>Unit value set</source>
        <translation>单位值设置</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>单位</translation>
    </message>
    <message>
        <source>Unit value of import</source>
        <translation>导入的单位值</translation>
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
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Value cannot be repeated</source>
        <translation>值不能重复</translation>
    </message>
</context>
<context>
    <name>YxsethotkeyLoadPLUdialog</name>
    <message>
        <source>PLU Load</source>
        <translation>加载PLU</translation>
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
        <source>PLU name</source>
        <translation>PLU名称</translation>
    </message>
    <message>
        <source>LF Code</source>
        <translation>生鲜码</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>选择</translation>
    </message>
    <message>
        <source>Unit Price</source>
        <translation>单价</translation>
    </message>
</context>
<context>
    <name>YxtestconnectionDialog</name>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>connect Fail...
</source>
        <translation>连接失败...
</translation>
    </message>
    <message>
        <source>upload
</source>
        <translation>上传
</translation>
    </message>
    <message>
        <source>upload end
</source>
        <translation>上传结束
</translation>
    </message>
    <message>
        <source>upload plu
</source>
        <translation>上传PLU
</translation>
    </message>
    <message>
        <source>upload plu end
</source>
        <translation>上传PLU结束
</translation>
    </message>
    <message>
        <source>update plu
</source>
        <translation>更新PLU
</translation>
    </message>
    <message>
        <source>update plu end
</source>
        <translation>更新PLU结束
</translation>
    </message>
    <message>
        <source>download Department information
</source>
        <translation>下载部门信息
</translation>
    </message>
    <message>
        <source>download Department information end
</source>
        <translation>下载部门信息结束
</translation>
    </message>
    <message>
        <source>download Nutrient elements
</source>
        <translation>下载营养成分
</translation>
    </message>
    <message>
        <source>download Nutrient elements end
</source>
        <translation>下载营养成分结束
</translation>
    </message>
    <message>
        <source>download hotkey
</source>
        <translation>下载快捷键
</translation>
    </message>
    <message>
        <source>download hotkey end
</source>
        <translation>下载快捷键结束
</translation>
    </message>
    <message>
        <source>upload plu model
</source>
        <translation>上传PLU模板
</translation>
    </message>
    <message>
        <source>upload plu model end
</source>
        <translation>上传PLU模板结束
</translation>
    </message>
    <message>
        <source>download Nutrition information
</source>
        <translation>下载营养信息
</translation>
    </message>
    <message>
        <source>download Nutrition information end
</source>
        <translation>下载营养信息结束
</translation>
    </message>
    <message>
        <source>download Advertising information
</source>
        <translation>下载广告信息
</translation>
    </message>
    <message>
        <source>download Advertising information end
</source>
        <translation>下载广告信息结束
</translation>
    </message>
    <message>
        <source>download msg information
</source>
        <translation>下载信息
</translation>
    </message>
    <message>
        <source>download msg information end
</source>
        <translation>下载信息结束
</translation>
    </message>
    <message>
        <source>Update Firmware
</source>
        <translation>升级固件
</translation>
    </message>
    <message>
        <source>Update Firmware end
</source>
        <translation>升级固件结束
</translation>
    </message>
    <message>
        <source>Update Firmware fail
</source>
        <translation>升级固件失败
</translation>
    </message>
    <message>
        <source>upload Transaction information
</source>
        <translation>上传交易信息
</translation>
    </message>
    <message>
        <source>upload Transaction information end
</source>
        <translation>上传交易信息结束
</translation>
    </message>
    <message>
        <source>update price
</source>
        <translation>更新单价
</translation>
    </message>
    <message>
        <source>update price end
</source>
        <translation>更新单价结束
</translation>
    </message>
    <message>
        <source>upload scale config
</source>
        <translation>上传秤配置
</translation>
    </message>
    <message>
        <source>upload scale config end
</source>
        <translation>上传秤配置结束
</translation>
    </message>
    <message>
        <source>upload single scale config
</source>
        <translation>上传单台秤配置
</translation>
    </message>
    <message>
        <source>upload signle scale config end
</source>
        <translation>上传单台秤配置结束
</translation>
    </message>
    <message>
        <source>download scale config
</source>
        <translation>下载秤配置
</translation>
    </message>
    <message>
        <source>download scale config end
</source>
        <translation>下载秤配置结束
</translation>
    </message>
    <message>
        <source>download label D0
</source>
        <translation>下载标签D0
</translation>
    </message>
    <message>
        <source>download label D0 end
</source>
        <translation>下载标签D0结束
</translation>
    </message>
    <message>
        <source>download label D1
</source>
        <translation>下载标签D1
</translation>
    </message>
    <message>
        <source>download label D1 end
</source>
        <translation>下载标签D1结束
</translation>
    </message>
    <message>
        <source>download VKT data
</source>
        <translation>下载VKT数据
</translation>
    </message>
    <message>
        <source>download VKT data end
</source>
        <translation>下载VKT数据结束
</translation>
    </message>
    <message>
        <source>download weight unit
</source>
        <translation>下载重量单位
</translation>
    </message>
    <message>
        <source>download weight unit end
</source>
        <translation>下载重量单位结束
</translation>
    </message>
    <message>
        <source>download 8*16.font
</source>
        <translation>下载8*16.font
</translation>
    </message>
    <message>
        <source>download 8*16.font end
</source>
        <translation>下载8*16.font结束
</translation>
    </message>
    <message>
        <source>download 8*24.font
</source>
        <translation>下载8*24.font
</translation>
    </message>
    <message>
        <source>download 8*24.font end
</source>
        <translation>下载8*24.font结束
</translation>
    </message>
    <message>
        <source>download 16*32.font
</source>
        <translation>下载16*32.font
</translation>
    </message>
    <message>
        <source>download 16*32.font end
</source>
        <translation>下载16*32.font结束
</translation>
    </message>
    <message>
        <source>download 12*24.font
</source>
        <translation>下载12*24.font
</translation>
    </message>
    <message>
        <source>download 12*24.font end
</source>
        <translation>下载12*24.font结束
</translation>
    </message>
    <message>
        <source>download 8H16.font
</source>
        <translation>下载8H16.font
</translation>
    </message>
    <message>
        <source>download 8H16.font end
</source>
        <translation>下载8H16.font结束
</translation>
    </message>
    <message>
        <source>download 16H16.font
</source>
        <translation>下载16H16.font
</translation>
    </message>
    <message>
        <source>download 16H16.font end
</source>
        <translation>下载16H16.font结束
</translation>
    </message>
    <message>
        <source>download Other.font
</source>
        <translation>下载Other.font
</translation>
    </message>
    <message>
        <source>download Other.font end
</source>
        <translation>下载Other.font结束
</translation>
    </message>
    <message>
        <source>download 24L24.font
</source>
        <translation>下载24L24.font
</translation>
    </message>
    <message>
        <source>download 24L24.font end
</source>
        <translation>下载24L24.font结束
</translation>
    </message>
    <message>
        <source>download 12L24.font
</source>
        <translation>下载12L24.font
</translation>
    </message>
    <message>
        <source>download 12L24.font end
</source>
        <translation>下载12L24.font结束
</translation>
    </message>
    <message>
        <source>download HZWORD.font
</source>
        <translation>下载HZWORD.font
</translation>
    </message>
    <message>
        <source>download HZWORD.font end
</source>
        <translation>下载HZWORD.font结束
</translation>
    </message>
    <message>
        <source>Factory param set success
</source>
        <translation>出厂参数设置成功
</translation>
    </message>
    <message>
        <source>Download  Vender password
</source>
        <translation>下载收银员密码
</translation>
    </message>
    <message>
        <source>Download additional information of PLU
</source>
        <translation>下载PLU附加信息
</translation>
    </message>
    <message>
        <source>Download additional information of PLU end
</source>
        <translation>下载PLU附加信息结束
</translation>
    </message>
    <message>
        <source>Download additional information of PLU fail
</source>
        <translation>下载PLU附加信息失败
</translation>
    </message>
    <message>
        <source>Download Traceability information
</source>
        <translation>下载追溯信息
</translation>
    </message>
    <message>
        <source>Download Traceability information end
</source>
        <translation>下载追溯信息结束
</translation>
    </message>
    <message>
        <source>Download Searial Number information
</source>
        <translation>下载序列号信息
</translation>
    </message>
    <message>
        <source>Download Searial Number end
</source>
        <translation>下载序列号结束
</translation>
    </message>
    <message>
        <source>UNDEFINE
</source>
        <translation>未定义
</translation>
    </message>
    <message>
        <source>UNDEFINE end
</source>
        <translation>未定义结束
</translation>
    </message>
    <message>
        <source>Last Connect:%1
</source>
        <translation>最后连接：%1
</translation>
    </message>
    <message>
        <source>connect...
</source>
        <translation>正在连接...
</translation>
    </message>
    <message>
        <source>OK!
</source>
        <translation>成功！
</translation>
    </message>
    <message>
        <source>Disconnect...
</source>
        <translation>正在断开...
</translation>
    </message>
    <message>
        <source>Download Pinyin input method
</source>
        <translation>下载拼音输入法
</translation>
    </message>
    <message>
        <source>Download Pinyin input method end
</source>
        <translation>下载拼音输入法结束
</translation>
    </message>
    <message>
        <source>Download Pinyin input method fail:%1
</source>
        <translation>下载拼音输入法失败：%1
</translation>
    </message>
    <message>
        <source>Download %1
</source>
        <translation>下载%1
</translation>
    </message>
    <message>
        <source>download %1 end
</source>
        <translation>下载%1结束
</translation>
    </message>
    <message>
        <source>Send download command for AI label files
</source>
        <translation>发送AI标签文件下载命令
</translation>
    </message>
    <message>
        <source>Download command for AI label files end
</source>
        <translation>AI标签文件下载命令结束
</translation>
    </message>
    <message>
        <source>The FTP parameters for downloading AI label files are incomplete
</source>
        <translation>下载AI标签文件的FTP参数不完整
</translation>
    </message>
    <message>
        <source>Failed to send the download command for AI label files
</source>
        <translation>发送AI标签文件下载命令失败
</translation>
    </message>
    <message>
        <source>Transfer Status</source>
        <translation>传输状态</translation>
    </message>
    <message>
        <source>S/N</source>
        <translation>序号</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Name of department</source>
        <translation>部门名称</translation>
    </message>
    <message>
        <source>Remark</source>
        <translation>备注</translation>
    </message>
    <message>
        <source>Scale NO./Scale IP</source>
        <translation>秤号/秤IP</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>File: none named for this scale
</source>
        <translation>文件：此秤未指定文件
</translation>
    </message>
    <message>
        <source>File: %1
</source>
        <translation>文件：%1
</translation>
    </message>
    <message>
        <source>Error:  file not exist!
</source>
        <translation>错误：文件不存在！
</translation>
    </message>
    <message>
        <source>Error:  Open File Error
</source>
        <translation>错误：打开文件出错
</translation>
    </message>
    <message numerus="yes">
        <source>Error:  %n PLU line(s) of the file were not sent
</source>
        <translation>
            <numerusform>错误：文件中有%n行PLU未发送
</numerusform>
        </translation>
    </message>
    <message>
        <source>(%1/%2)
</source>
        <translation>(%1/%2)
</translation>
    </message>
    <message>
        <source>download %1
</source>
        <translation>下载%1
</translation>
    </message>
    <message>
        <source>Department:%1</source>
        <translation>部门：%1</translation>
    </message>
    <message>
        <source>Remark:%1</source>
        <translation>备注：%1</translation>
    </message>
    <message>
        <source>Serial No:%1</source>
        <translation>序列号：%1</translation>
    </message>
    <message>
        <source>Start At:%1 
</source>
        <translation>开始于：%1 
</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Open File Error</source>
        <translation>打开文件出错</translation>
    </message>
    <message>
        <source>Stopped: the job did not finish
</source>
        <translation>已停止：任务未完成
</translation>
    </message>
    <message>
        <source>Downloading file from server
, please try again later...
</source>
        <translation>正在从服务器下载文件
，请稍后再试...
</translation>
    </message>
    <message>
        <source>Download file from server...
</source>
        <translation>正在从服务器下载文件...
</translation>
    </message>
    <message>
        <source>Unable to connect because the target computer actively refused！</source>
        <translation>目标计算机积极拒绝，无法连接！</translation>
    </message>
    <message>
        <source>host not found!</source>
        <translation>找不到主机！</translation>
    </message>
    <message>
        <source>Connection Ftp Server failed</source>
        <translation>连接FTP服务器失败</translation>
    </message>
    <message>
        <source>File not found!</source>
        <translation>找不到文件！</translation>
    </message>
    <message>
        <source>Authentication error!</source>
        <translation>身份验证错误！</translation>
    </message>
    <message>
        <source>Unable to save the downloaded file!</source>
        <translation>无法保存下载的文件！</translation>
    </message>
    <message>
        <source>Download file from server ok!</source>
        <translation>从服务器下载文件成功！</translation>
    </message>
    <message>
        <source>The update package holds a file it may not carry and was not unpacked: %1
</source>
        <translation>更新包含有不允许的文件，未解包：%1
</translation>
    </message>
    <message>
        <source>The update package is incomplete and was not applied
</source>
        <translation>更新包不完整，未应用
</translation>
    </message>
    <message>
        <source>Error:  Save File Error
</source>
        <translation>错误：保存文件出错
</translation>
    </message>
    <message>
        <source>Error:  %1
</source>
        <translation>错误：%1
</translation>
    </message>
    <message>
        <source>Download file from server failed (error %1)!</source>
        <translation>从服务器下载文件失败（错误 %1）！</translation>
    </message>
    <message>
        <source>Error:  %1 is not an .xlsx workbook (an Excel 97 .xls or another format): open it in the spreadsheet program and save it as .xlsx. No PLU was changed.
</source>
        <translation>错误：%1 不是 .xlsx 工作簿（Excel 97 的 .xls 或其他格式）：请在电子表格程序中打开它并另存为 .xlsx。未更改任何 PLU。
</translation>
    </message>
    <message>
        <source>Error:  %1 is too large to import (more than %2 cells, a table of more than %3 cells, or a part of more than %4 MiB). No PLU was changed.
</source>
        <translation>错误：%1 太大，无法导入（超过 %2 个单元格、表格超过 %3 个单元格，或某一部件超过 %4 MiB）。未更改任何 PLU。
</translation>
    </message>
    <message>
        <source>Error:  %1 cannot be read as an .xlsx workbook (it is damaged). No PLU was changed.
</source>
        <translation>错误：%1 无法作为 .xlsx 工作簿读取（文件已损坏）。未更改任何 PLU。
</translation>
    </message>
</context>
<context>
    <name>preferencesDialog</name>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
    <message>
        <source>Common items </source>
        <translation>常用项</translation>
    </message>
    <message>
        <source>Work directory:</source>
        <translation>工作目录:</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>update file directory</source>
        <translation>更新文件目录</translation>
    </message>
    <message>
        <source>Note: If this directory is the same as the working directory, you can not set it</source>
        <translation>注：此目录与工作目录相同时不能设置</translation>
    </message>
    <message>
        <source>color:red;</source>
        <translation>color:red;</translation>
    </message>
    <message>
        <source>PLU decimal digits</source>
        <translation>PLU小数位数</translation>
    </message>
    <message>
        <source>character set</source>
        <translation>字符集</translation>
    </message>
    <message>
        <source>GBK</source>
        <translation>GBK</translation>
    </message>
    <message>
        <source>BIG5</source>
        <translation>BIG5</translation>
    </message>
    <message>
        <source>GB2312</source>
        <translation>GB2312</translation>
    </message>
    <message>
        <source>comms protocol</source>
        <translation>通讯协议</translation>
    </message>
    <message>
        <source>TCP</source>
        <translation>TCP</translation>
    </message>
    <message>
        <source>UDP</source>
        <translation>UDP</translation>
    </message>
    <message>
        <source>Weight unit name</source>
        <translation>重量单位名称</translation>
    </message>
    <message>
        <source>set label scale fonts</source>
        <translation>设置标签秤字库</translation>
    </message>
    <message>
        <source>Single-byte font(e.g.English)</source>
        <translation>单字节字库(如英文)</translation>
    </message>
    <message>
        <source>Charset</source>
        <translation>字符集</translation>
    </message>
    <message>
        <source>Double-byte font（eg.Chinese）</source>
        <translation>双字节字库（如中文）</translation>
    </message>
    <message>
        <source>  24x24 format</source>
        <translation>  24x24格式</translation>
    </message>
    <message>
        <source>Font size</source>
        <translation>字号</translation>
    </message>
    <message>
        <source>Rare words</source>
        <translation>生僻字</translation>
    </message>
    <message>
        <source>set auto upload &amp;download time</source>
        <translation>设置自动上传下载时间</translation>
    </message>
    <message>
        <source>Download PLU</source>
        <translation>下载PLU</translation>
    </message>
    <message>
        <source>Daily start</source>
        <translation>每日开始</translation>
    </message>
    <message>
        <source>HH:mm</source>
        <translation>HH:mm</translation>
    </message>
    <message>
        <source>Hour:Minute</source>
        <translation>时:分</translation>
    </message>
    <message>
        <source>Cycle</source>
        <translation>循环</translation>
    </message>
    <message>
        <source>Per</source>
        <translation>每</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>分钟</translation>
    </message>
    <message>
        <source>Update PLU</source>
        <translation>更新PLU</translation>
    </message>
    <message>
        <source>:</source>
        <translation>:</translation>
    </message>
    <message>
        <source>Minute:second</source>
        <translation>分:秒</translation>
    </message>
    <message>
        <source>Auto update</source>
        <translation>自动更新</translation>
    </message>
    <message>
        <source>Update price</source>
        <translation>更新单价</translation>
    </message>
    <message>
        <source>Upload sales records</source>
        <translation>上传销售记录</translation>
    </message>
    <message>
        <source>Set exchange rate</source>
        <translation>设置汇率</translation>
    </message>
    <message>
        <source>exchange rate</source>
        <translation>汇率</translation>
    </message>
    <message>
        <source>0.000</source>
        <translation>0.000</translation>
    </message>
    <message>
        <source>GST Setting</source>
        <translation>GST设置</translation>
    </message>
    <message>
        <source>Set FTP</source>
        <translation>设置FTP</translation>
    </message>
    <message>
        <source>Enable FTP</source>
        <translation>启用FTP</translation>
    </message>
    <message>
        <source>FTP Server:</source>
        <translation>FTP服务器:</translation>
    </message>
    <message>
        <source>FTP Port:</source>
        <translation>FTP端口:</translation>
    </message>
    <message>
        <source>User Name:</source>
        <translation>用户名:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>密码:</translation>
    </message>
    <message>
        <source>FTP file path:</source>
        <translation>FTP文件路径:</translation>
    </message>
    <message>
        <source>Enter department,eg. 1001</source>
        <translation>输入部门，如 1001</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>测试</translation>
    </message>
    <message>
        <source>QGroupBox{border:none}</source>
        <translation>QGroupBox{border:none}</translation>
    </message>
    <message>
        <source>FTP export directory:</source>
        <translation>FTP导出目录:</translation>
    </message>
    <message>
        <source>FTP settings for AI label files</source>
        <translation>AI标签文件的FTP设置</translation>
    </message>
    <message>
        <source>FTP directory:</source>
        <translation>FTP目录:</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>系统设置</translation>
    </message>
    <message>
        <source>Unit of weight</source>
        <translation>重量单位</translation>
    </message>
    <message>
        <source>Name displayed on the scale</source>
        <translation>秤上显示的名称</translation>
    </message>
    <message>
        <source>Tax rate name</source>
        <translation>税率名称</translation>
    </message>
    <message>
        <source>Tax rate(%)</source>
        <translation>税率(%)</translation>
    </message>
    <message>
        <source>Open Directory</source>
        <translation>打开目录</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>working directory not set!</source>
        <translation>未设置工作目录！</translation>
    </message>
    <message>
        <source>running...</source>
        <translation>正在运行...</translation>
    </message>
    <message>
        <source>Invalid FTP file path!</source>
        <translation>无效的FTP文件路径！</translation>
    </message>
    <message>
        <source>Quantity type %1</source>
        <translation>数量类型%1</translation>
    </message>
    <message>
        <source>currency symbol</source>
        <translation>货币符号</translation>
    </message>
    <message>
        <source>Download file successfully!!</source>
        <translation>文件下载成功！</translation>
    </message>
    <message>
        <source>Unable to connect because the target computer actively refused！</source>
        <translation>目标计算机积极拒绝，无法连接！</translation>
    </message>
    <message>
        <source>host not found!</source>
        <translation>找不到主机！</translation>
    </message>
    <message>
        <source>Connection failed</source>
        <translation>连接失败</translation>
    </message>
    <message>
        <source>File not found!</source>
        <translation>找不到文件！</translation>
    </message>
    <message>
        <source>Authentication error!</source>
        <translation>身份验证错误！</translation>
    </message>
    <message>
        <source>DON&apos;T CARE</source>
        <translation>不限</translation>
    </message>
    <message>
        <source>THIN</source>
        <translation>极细</translation>
    </message>
    <message>
        <source>ULTRALIGHT</source>
        <translation>特细</translation>
    </message>
    <message>
        <source>LIGHT</source>
        <translation>细体</translation>
    </message>
    <message>
        <source>NORMAL</source>
        <translation>常规</translation>
    </message>
    <message>
        <source>MEDIUM</source>
        <translation>中等</translation>
    </message>
    <message>
        <source>SEMIBOLD</source>
        <translation>半粗</translation>
    </message>
    <message>
        <source>BOLD</source>
        <translation>粗体</translation>
    </message>
    <message>
        <source>ULTRABOLD</source>
        <translation>特粗</translation>
    </message>
    <message>
        <source>HEAVY</source>
        <translation>极粗</translation>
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
</TS>
